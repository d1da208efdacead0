// The search dialog.
#include "platform/vcl/search_dialog.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/button.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/label.h"

TwwSearchDialog::TwwSearchDialog(QWidget* parent, const QString& name)
    : TForm(parent)
{
    setObjectName(name.isEmpty() ? QStringLiteral("wwSearchDialog") : name);
    setCaption(QStringLiteral("Search"));
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setClientSize(640, 520);

    lSearchBy = new TLabel(this, QStringLiteral("lSearchBy"), QStringLiteral("Search by:"));
    lSearchBy->setBounds(12, 16, 100, 24);
    cbField = new TComboBox(this, QStringLiteral("cbField"));
    cbField->setStyle(csDropDownList);
    cbField->setBounds(120, 10, 250, 34);
    cbField->OnChange = [this] { selectField(cbField->Text()); };
    lSearch = new TLabel(this, QStringLiteral("lSearch"), QStringLiteral("Search:"));
    lSearch->setBounds(12, 58, 100, 24);
    eSearch = new TwwIncrementalSearch(this, QStringLiteral("eSearch"));
    eSearch->setBounds(120, 52, 508, 34);
    grid = new TDBGrid(this, QStringLiteral("grid"));
    grid->setBounds(12, 96, 616, 360);

    bOk = new TButton(this, QStringLiteral("bOk"), QStringLiteral("&OK"));
    bOk->setModalResult(mrOk);
    bOk->setDefault(true);
    bOk->setBounds(376, 466, 120, 43);
    bCancel = new TButton(this, QStringLiteral("bCancel"), QStringLiteral("&Cancel"));
    bCancel->setModalResult(mrCancel);
    bCancel->setCancel(true);
    bCancel->setBounds(508, 466, 120, 43);
    setTabOrder(eSearch, grid);
}

QStringList TwwSearchDialog::searchFields() const
{
    QStringList fields;
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return fields;
    for (const tavro::db::IndexDef& index : table->layout().indexes) {
        if (index.fields.isEmpty())
            continue;
        if (!fields.contains(index.fields.first(), Qt::CaseInsensitive))
            fields << index.fields.first();
    }
    return fields;
}

void TwwSearchDialog::selectField(const QString& field)
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active() || field.isEmpty())
        return;
    if (cbField->Text() != field)
        cbField->setText(field);
    table->setIndexFieldNames(field);
    if (!eSearch->Text().isEmpty())
        eSearch->FindValue();
}

bool TwwSearchDialog::Execute()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return false;
    const TBookmark start = table->GetBookmark();
    const QString indexName = table->IndexName();
    const QString indexFields = table->IndexFieldNames();
    const QStringList fields = searchFields();
    const QStringList current = table->currentIndexFields();

    cbField->Items()->Clear();
    for (const QString& field : fields)
        cbField->Items()->Add(field);
    eSearch->setDataSource(m_source);
    eSearch->setText(QString());
    grid->setDataSource(m_source);
    selectField(!current.isEmpty() && fields.contains(current.first(), Qt::CaseInsensitive)
                    ? current.first()
                    : fields.value(0));
    setActiveControl(eSearch);

    const bool found = ShowModal() == mrOk;
    grid->setDataSource(nullptr);
    eSearch->setDataSource(nullptr);
    // The table's order comes back, keeping the row it stands on.
    if (!indexFields.isEmpty())
        table->setIndexFieldNames(indexFields);
    else
        table->setIndexName(indexName);
    if (!found && start != 0)
        table->GotoBookmark(start);
    return found;
}
