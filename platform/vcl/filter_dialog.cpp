// The filter dialog.
#include "platform/vcl/filter_dialog.h"

#include "platform/db/filter_parser.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/vcl/button.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/label.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

using tavro::db::FieldType;

QString literalFor(const TField& field, const QString& typed)
{
    const QString text = typed.trimmed();
    switch (field.DataType()) {
    case FieldType::String:
        // The star asks the table layer for a match at the start of the value.
        return tavro::db::QuotedFilterValue(typed + QLatin1Char('*'));
    case FieldType::Float:
    case FieldType::Money:
    case FieldType::SmallInt: {
        double number = 0;
        if (!TryStrToFloat(text, number))
            throw EConvertError(
                QStringLiteral("'%1' is not a number for %2").arg(text, field.FieldName()));
        return tavro::db::QuotedFilterValue(number);
    }
    case FieldType::Date: {
        QDate date;
        if (!TryStrToDate(text, date))
            throw EConvertError(
                QStringLiteral("'%1' is not a date for %2").arg(text, field.FieldName()));
        return tavro::db::QuotedFilterValue(date);
    }
    case FieldType::Time: {
        QTime time;
        if (!TryStrToTime(text, time))
            throw EConvertError(
                QStringLiteral("'%1' is not a time for %2").arg(text, field.FieldName()));
        return tavro::db::QuotedFilterValue(time);
    }
    }
    return {};
}

} // namespace

TwwFilterDialog::TwwFilterDialog(QWidget* parent, const QString& name)
    : TForm(parent)
{
    setObjectName(name.isEmpty() ? QStringLiteral("wwFilterDialog") : name);
    setCaption(QStringLiteral("Filter"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setClientSize(520, 560);

    m_hint = new TLabel(this, QStringLiteral("lHint"),
                        QStringLiteral("Rows whose fields start with the values given:"));
    m_hint->setBounds(12, 10, 496, 24);
    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("lbFields"));
    m_list->setColumnCount(2);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_list->setGeometry(12, 40, 496, 450);

    bOk = new TButton(this, QStringLiteral("bOk"), QStringLiteral("&OK"));
    bOk->setModalResult(mrOk);
    bOk->setDefault(true);
    bOk->setBounds(116, 502, 120, 43);
    bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("&Cancel"));
    bCancel->setModalResult(mrCancel);
    bCancel->setCancel(true);
    bCancel->setBounds(248, 502, 120, 43);
    bClear = new TButton(this, QStringLiteral("bClear"), QStringLiteral("C&lear"));
    bClear->setBounds(380, 502, 120, 43);
    bClear->OnClick = [this] {
        m_values.clear();
        for (int row = 0; row < m_list->rowCount(); ++row) {
            if (QTableWidgetItem* item = m_list->item(row, 1))
                item->setText(QString());
        }
    };
    connect(m_list, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == 1 && m_list->item(item->row(), 0))
            m_values[m_list->item(item->row(), 0)->text().toUpper()] = item->text();
    });
}

void TwwFilterDialog::fillList()
{
    const QSignalBlocker block(m_list);
    m_list->setRowCount(0);
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return;
    int row = 0;
    for (const TField* field : table->Fields()) {
        if (field->Calculated())
            continue;
        m_list->insertRow(row);
        auto* name = new QTableWidgetItem(field->FieldName());
        name->setFlags(Qt::ItemIsEnabled);
        m_list->setItem(row, 0, name);
        m_list->setItem(row, 1, new QTableWidgetItem(m_values.value(field->FieldName().toUpper())));
        ++row;
    }
}

QString TwwFilterDialog::value(const QString& field) const
{
    return m_values.value(field.toUpper());
}

void TwwFilterDialog::setValue(const QString& field, const QString& value)
{
    m_values[field.toUpper()] = value;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        if (m_list->item(row, 0)->text().compare(field, Qt::CaseInsensitive) == 0) {
            const QSignalBlocker block(m_list);
            m_list->item(row, 1)->setText(value);
        }
    }
}

QString TwwFilterDialog::filterText() const
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return {};
    QStringList conditions;
    for (const TField* field : table->Fields()) {
        if (field->Calculated())
            continue;
        const QString typed = m_values.value(field->FieldName().toUpper());
        if (typed.trimmed().isEmpty())
            continue;
        conditions
            << QStringLiteral("[%1] = %2").arg(field->FieldName(), literalFor(*field, typed));
    }
    return conditions.join(QStringLiteral(" AND "));
}

bool TwwFilterDialog::CanCloseForm()
{
    if (ModalResult() != mrOk)
        return true;
    try {
        filterText();
    } catch (const EConvertError& e) {
        MessageDlg(e.Message(), mtError, mbOK);
        return false;
    }
    return true;
}

void TwwFilterDialog::applyFilter()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return;
    const QString text = filterText();
    table->setFiltered(false);
    table->setFilterOptions({.prefixWildcard = true});
    table->setFilter(text);
    table->setFiltered(!text.isEmpty());
}

bool TwwFilterDialog::Execute()
{
    fillList();
    if (ShowModal() != mrOk)
        return false;
    applyFilter();
    return true;
}
