// THyperLinkLabel: a label that shows its caption as a link and opens its
// target (a web address, or a mail address with the mail command) through the
// desktop's opener when clicked. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/label.h"

class THyperLinkLabel : public TLabel
{
    Q_OBJECT

public:
    explicit THyperLinkLabel(QWidget* parent = nullptr, const QString& name = {});

    // What a click opens: "https://..." or "mailto:...".
    QString HyperLink() const { return m_link; }
    void setHyperLink(const QString& link);
    void setCaption(const QString& caption);

    // Opens the link as a click does.
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();

    QString m_link;
    QString m_caption;
};
