// TDBText: a label that shows one field of its data source's current row and
// follows the row as the table moves or posts. Part of the forms-on-Qt layer.
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/label.h"

#include <QMetaObject>
#include <QPointer>

#include <optional>

class TField;

class TDBText : public TLabel
{
    Q_OBJECT

public:
    explicit TDBText(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);
    QString DataField() const { return m_field; }
    void setDataField(const QString& field);

    // A Format text for numeric fields ("%m", "%.2f"); empty: the field's own form.
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);

    // The field's display text: money in the currency format, other numbers in
    // their shortest form, dates in the short date format; empty when the table
    // is closed or has no such field.
    static QString displayText(const TField& field);

    // Reads the field again (also done whenever the source reports a change).
    void refresh();

private:
    // What the source's change notices call: a number already shown as it is
    // now is not formatted again (a table notifies on every move, edit and post).
    void follow();
    void show(TField* field);

    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_connection;
    QString m_field;
    QString m_displayFormat;
    struct Shown
    {
        const TField* field = nullptr;
        int type = -1;
        double value = 0;
    };
    std::optional<Shown> m_shown; // the number on show, while it is one
};
