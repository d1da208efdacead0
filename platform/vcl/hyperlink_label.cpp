// THyperLinkLabel. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/hyperlink_label.h"

#include "platform/os/program_starter.h"
#include "platform/vcl/guard.h"

#include <QMouseEvent>

THyperLinkLabel::THyperLinkLabel(QWidget* parent, const QString& name)
    : TLabel(parent, name)
{
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::RichText);
    // The click is ours: it goes through the program starter, not Qt's opener.
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void THyperLinkLabel::setHyperLink(const QString& link)
{
    m_link = link;
    setToolTip(link);
    render();
}

void THyperLinkLabel::setCaption(const QString& caption)
{
    m_caption = caption;
    render();
}

void THyperLinkLabel::render()
{
    TLabel::setCaption(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(m_link.toHtmlEscaped(), m_caption.toHtmlEscaped()));
}

void THyperLinkLabel::Click()
{
    if (!m_link.isEmpty())
        tavro::vcl::guarded([this] { tavro::os::ShellExecuteOpen(m_link); });
}

void THyperLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}
