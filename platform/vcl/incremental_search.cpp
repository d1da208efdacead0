// The incremental search box.
#include "platform/vcl/incremental_search.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/guard.h"

TwwIncrementalSearch::TwwIncrementalSearch(QWidget* parent, const QString& name)
    : TEdit(parent, name)
{
    // Only the operator's typing searches: a caller setting the text (or
    // emptying it before a showing) leaves the table alone.
    connect(this, &QLineEdit::textEdited, this,
            [this] { tavro::vcl::guarded([this] { FindValue(); }); });
}

QString TwwIncrementalSearch::SortField() const
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return {};
    const QStringList fields = table->currentIndexFields();
    return fields.isEmpty() ? QString() : fields.first();
}

void TwwIncrementalSearch::FindValue()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active() || SortField().isEmpty())
        return;
    const QString text = Text();
    if (text.isEmpty()) {
        table->First();
        return;
    }
    try {
        table->FindNearest({text});
    } catch (const EConvertError&) {
        // Not a value of the sort field (yet): the next keystroke may make one.
    }
}
