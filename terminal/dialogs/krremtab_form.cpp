// TKRREMTAB, the restaurant's floor plan and its editor. Terminal layer
// (dialogs).
#include "terminal/dialogs/krremtab_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/button.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/tcolor.h"
#include "terminal/sale/restaurant_tables.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <QGridLayout>
#include <QScopeGuard>

// Draws each table of the restaurant's plan as a shape button, lets the operator pick one, and
// holds the editor that changes the plan. A pick runs through TableButtonClick, which asks for the
// table's status, moves the plan's cursor to its row and leaves TableCode, TableResult and the
// modal result for the caller. The navigator, the inspector and the move and size buttons share
// that one cursor, so they act on the row it stands on. Buttons and rows are matched by the table
// code, which a button carries as its hint. The data module must exist before FormCreate runs,
// since plan() goes through it.
QPointer<TKRREMTAB> KRREMTAB;

namespace {

// A TColor keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
constexpr TColor occupiedColor = 0x0000FF; // clRed
constexpr TColor freeColor = 0x008000;     // clGreen
constexpr int editorWidth = 300;
constexpr int tableFontSize = 14;

// The inspector's pick list of shapes: what it shows, and the TYPE it stores.
const QStringList shapeNames{QStringLiteral("Rectangle"), QStringLiteral("Circle"),
                             QStringLiteral("Diamond")};
// Runs parallel to shapeNames: the index picked in one is used in the other, so index 1 shows
// "Circle" and stores "C". A new shape must go into both lists at the same place, and into
// shapeOf.
const QStringList shapeTypes{QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("D")};

// Any type other than R or C, an empty one included, is drawn as a diamond, though the inspector's
// pick list shows no choice for a type it does not know.
TfcButtonShape shapeOf(const QString& type)
{
    if (type == QLatin1String("R"))
        return bsRect;
    if (type == QLatin1String("C"))
        return bsEllipse;
    return bsDiamond;
}

TtbTable& plan()
{
    return *dm->tbKRRETABL;
}

// Puts the plan row into edit mode unless it is there already (the inspector
// may have started the edit).
void editPlanRow()
{
    // Edit starts only from browse. A row already being edited or inserted keeps the values
    // entered so far, and they are posted together with the new ones.
    if (plan().State() == dsBrowse)
        plan().Edit();
}

// Stores a pending edit or insert and does nothing in any other state, so callers need not know
// whether a change was started.
void postPlanRow()
{
    TtbTable& rows = plan();
    if (rows.State() != dsEdit && rows.State() != dsInsert)
        return;
    try {
        rows.Post();
    } catch (...) {
        // A refused post drops the pending values before the error goes on to the caller.
        // Otherwise the row would stay in edit mode and the next action would try to post the same
        // values again.
        rows.Cancel();
        throw;
    }
}

} // namespace

TKRREMTAB::TKRREMTAB(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("KRREMTAB"));
    setCaption(QStringLiteral("Tables"));
    // The form has to see F12 and Escape before the control that has the focus does.
    setKeyPreview(true);
    setFont(touchFont());
    setClientSize(1000, 700);
    setWindowState(wsMaximized);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->setWidth(editorWidth + 20);
    Panel1->setAlign(alRight);
    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setBevelOuter(bvNone);
    Panel2->setAlign(alClient);
    // Hidden parent for buttons taken off the plan. As a child of the form it takes whatever it
    // still holds with it when the form is deleted.
    m_discarded = new QWidget(this);
    m_discarded->hide();

    auto* layout = new QGridLayout(Panel1);
    DBNavigator1 = new TDBNavigator(Panel1, QStringLiteral("DBNavigator1"));
    DBNavigator1->addButton(nbFirst, QStringLiteral("First"), QStringLiteral("|<"));
    DBNavigator1->addButton(nbPrior, QStringLiteral("Prior"), QStringLiteral("<"));
    DBNavigator1->addButton(nbNext, QStringLiteral("Next"), QStringLiteral(">"));
    DBNavigator1->addButton(nbLast, QStringLiteral("Last"), QStringLiteral(">|"));
    layout->addWidget(DBNavigator1, 0, 0, 1, 2);

    // The inspector: one row per field of the current table, the shape as a pick list.
    wwDataInspector1 = new QWidget(Panel1);
    wwDataInspector1->setObjectName(QStringLiteral("wwDataInspector1"));
    auto* rows = new QGridLayout(wwDataInspector1);
    rows->setContentsMargins(0, 0, 0, 0);
    auto addEdit = [&](const QString& name, const QString& caption, const QString& field) {
        const int row = rows->rowCount();
        rows->addWidget(new TLabel(wwDataInspector1, QString(), caption), row, 0);
        auto* edit = new TDBEdit(wwDataInspector1, name);
        edit->setDataField(field);
        rows->addWidget(edit, row, 1);
        m_inspectorEdits << edit;
        // textEdited comes only from typing. Text put into the box by the program, as when the
        // cursor moves to another row, does not bring up Save.
        connect(edit, &QLineEdit::textEdited, this, [this] { wwDataInspector1ItemChanged(); });
        return edit;
    };
    addEdit(QStringLiteral("eCode"), QStringLiteral("Code"), QStringLiteral("CODE"))
        ->setReadOnly(true);
    const int typeRow = rows->rowCount();
    rows->addWidget(new TLabel(wwDataInspector1, QString(), QStringLiteral("Type")), typeRow, 0);
    m_type = new TComboBox(wwDataInspector1, QStringLiteral("cbType"));
    for (const QString& name : shapeNames)
        m_type->Items()->Add(name);
    rows->addWidget(m_type, typeRow, 1);
    // activated comes only from the operator's choice, so showType can set the index without
    // writing to the row. The range check comes first because the index is used on shapeTypes.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= shapeTypes.size() || plan().IsEmpty())
            return;
        editPlanRow();
        tavro::db::setStr(plan(), "TYPE", shapeTypes.at(index));
        wwDataInspector1ItemChanged();
    });
    addEdit(QStringLiteral("eSeats"), QStringLiteral("# of Seats"), QStringLiteral("NUM_SEATS"));
    addEdit(QStringLiteral("eTop"), QStringLiteral("Top"), QStringLiteral("TOP"));
    addEdit(QStringLiteral("eLeft"), QStringLiteral("Left"), QStringLiteral("LEFT"));
    addEdit(QStringLiteral("eWidth"), QStringLiteral("Width"), QStringLiteral("WIDTH"));
    addEdit(QStringLiteral("eHeight"), QStringLiteral("Height"), QStringLiteral("HEIGHT"));
    layout->addWidget(wwDataInspector1, 1, 0, 1, 2);

    auto button = [&](const QString& name, const QString& caption, int tag, int row, int column) {
        auto* b = new TButton(Panel1, name, caption);
        b->setTag(tag);
        b->setMinimumHeight(44);
        layout->addWidget(b, row, column);
        return b;
    };
    btnAdd = button(QStringLiteral("btnAdd"), QStringLiteral("Add"), 0, 2, 0);
    btnAdd->OnClick = [this] { btnAddClick(); };
    btnRemove = button(QStringLiteral("btnRemove"), QStringLiteral("Remove"), 0, 2, 1);
    btnRemove->OnClick = [this] { btnRemoveClick(); };
    // The tags select the action in BitBtn2Click. Grow shares tag 0 with Add, Remove and Save,
    // which matters little because those three have handlers of their own.
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Grow"), 0, 3, 0);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Shrink"), 1, 3, 1);
    btnUp = button(QStringLiteral("btnUp"), QStringLiteral("Up"), 3, 4, 0);
    btnDown = button(QStringLiteral("btnDown"), QStringLiteral("Down"), 5, 4, 1);
    btnLeft = button(QStringLiteral("btnLeft"), QStringLiteral("Left"), 6, 5, 0);
    btnRight = button(QStringLiteral("btnRight"), QStringLiteral("Right"), 4, 5, 1);
    for (TButton* b : {BitBtn1, BitBtn2, btnUp, btnRight, btnDown, btnLeft})
        b->OnClick = [this, b] { BitBtn2Click(b); };
    btnSave = button(QStringLiteral("btnSave"), QStringLiteral("Save"), 0, 6, 0);
    btnSave->OnClick = [this] { btnSaveClick(); };
    btnSave->hide();
    layout->setRowStretch(7, 1);
}

TKRREMTAB::~TKRREMTAB() = default;

void TKRREMTAB::FormCreate()
{
    Panel1->hide();
    DBNavigator1->setDataSource(dm->dsKRRETABL);
    for (TDBEdit* edit : std::as_const(m_inspectorEdits))
        edit->setDataSource(dm->dsKRRETABL);
    // Keeps the shape list in step with the current row. A closed or empty table, or a type not in
    // shapeTypes, gives -1, which clears the choice.
    auto showType = [this] {
        const int index = plan().Active() && !plan().IsEmpty()
                              ? static_cast<int>(shapeTypes.indexOf(tavro::db::str(plan(), "TYPE")))
                              : -1;
        m_type->setItemIndex(index);
    };
    connect(dm->dsKRRETABL, &TDataSource::dataChanged, this, showType);
    // Fills the list for the row that is current now; the signal covers the changes that come
    // later.
    showType();
    BuildTableMap();
}

// Handles F12 and Escape itself and passes other keys to the base form. Setting Key to 0 marks the
// key as used, so the focused control does not get it as well.
void TKRREMTAB::FormKeyDown(int& Key, TShiftState Shift)
{
    if (Key == VK_F12) {
        Panel1->setVisible(!Panel1->Visible());
        Key = 0;
        return;
    }
    // The plan has no Cancel button; Escape closes it as its close box does,
    // without a pick.
    if (Key == VK_ESCAPE) {
        Key = 0;
        Close();
        return;
    }
    TForm::FormKeyDown(Key, Shift);
}

// Makes one button on the plan from a table's values and returns it; Panel2 owns it. The caption
// is the number of seats, not the code, so a table with 4 seats reads "4".
TfcShapeBtn* TKRREMTAB::addTableButton(const tavro::terminal::PlanTable& table)
{
    auto* shape = new TfcShapeBtn(Panel2);
    QFont font = shape->font();
    font.setPointSize(tableFontSize);
    shape->setFont(font);
    shape->setCaption(QString::number(table.seats));
    shape->setBounds(table.left, table.top, table.width, table.height);
    shape->setShape(shapeOf(table.type));
    // The hint names the table, so a click picks it whatever row the editor is on.
    shape->setHint(table.code);
    shape->setColorValue(table.occupied ? occupiedColor : freeColor);
    shape->OnClick = [this, shape] { TableButtonClick(shape); };
    // A widget added to a parent that is already on screen stays hidden until it is shown.
    shape->show();
    return shape;
}

void TKRREMTAB::BuildTableMap()
{
    // A click may rebuild the plan, so the old buttons are only moved aside (the
    // clicked one must outlive its handler) and freed at the next rebuild outside
    // a click, or with the form.
    if (!m_inClick)
        qDeleteAll(m_discarded->children());
    // A copy of the list is needed, because each setParent below takes a child out of Panel2's own
    // list while the loop runs.
    const QObjectList children = Panel2->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (auto* control = qobject_cast<QWidget*>(*it))
            control->setParent(m_discarded);
    }
    // Cleared first, as it may point to a button just moved aside. After the loop it is the last
    // button drawn, or null for an empty plan.
    SelectedShape = nullptr;
    for (const tavro::terminal::PlanTable& table : tavro::terminal::tablePlan())
        SelectedShape = addTableButton(table);
}

// Children stand in the order they were made, so if two buttons carried the same code the newer
// one would be found. Buttons moved to m_discarded are not seen. Returns null when no button has
// the code.
TfcShapeBtn* TKRREMTAB::buttonOf(const QString& code) const
{
    const QObjectList children = Panel2->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* shape = qobject_cast<TfcShapeBtn*>(*it);
        if (shape && shape->Hint() == code)
            return shape;
    }
    return nullptr;
}

void TKRREMTAB::TableButtonClick(TfcShapeBtn* Sender)
{
    m_inClick = true;
    // The guard clears the flag on every way out, an exception included. If it stayed set, later
    // rebuilds would never free the discarded buttons.
    const auto clickOver = qScopeGuard([this] { m_inClick = false; });
    const QString code = Sender->Hint();
    const tavro::terminal::TableStatus status = tavro::terminal::tableStatus(code);
    if (status.state == tavro::terminal::TableState::Unknown) {
        // Removed from the plan meanwhile (at another terminal): show the plan as it is.
        BuildTableMap();
        return;
    }
    // Puts the shared cursor on the picked table, so the editor shows the same row.
    plan().FindKey({code});
    TableCode = code;
    // Free gives 2, and any other state left after the Unknown check gives 1. The Unknown case
    // returns above without a modal result, so the plan stays open for another pick.
    TableResult = status.state == tavro::terminal::TableState::Free ? 2 : 1;
    setModalResult(mrOk);
}

void TKRREMTAB::btnAddClick()
{
    QString code;
    if (!InputQuery(QStringLiteral("Enter Table Code"), QStringLiteral("Table Code"), code))
        return;
    // Cut before the search below, so the duplicate check compares what would be stored: of a 25
    // character entry the first 20 count.
    code = code.left(20); // CODE holds 20 characters
    if (code.isEmpty())
        return;
    TtbTable& rows = plan();
    if (rows.FindKey({code})) {
        MessageOk(QStringLiteral("You have entered a table code that already exists."),
                  QStringLiteral("Already Exists"));
        return;
    }
    rows.Append();
    tavro::db::setStr(rows, "CODE", code);
    tavro::db::setStr(rows, "TYPE", QStringLiteral("R"));
    tavro::db::setNum(rows, "TOP", 0);
    tavro::db::setNum(rows, "LEFT", 0);
    tavro::db::setNum(rows, "HEIGHT", 100);
    tavro::db::setNum(rows, "WIDTH", 100);
    // The row is posted before its button is made. If the post throws, no button appears for a
    // table that was not stored.
    postPlanRow();
    tavro::terminal::PlanTable table;
    table.code = code;
    table.type = QStringLiteral("R");
    table.width = 100;
    table.height = 100;
    SelectedShape = addTableButton(table);
}

void TKRREMTAB::btnRemoveClick()
{
    TtbTable& rows = plan();
    if (rows.IsEmpty())
        return;
    if (MessageDlg(QStringLiteral("Are you sure that you want to remove the selected table?"),
                   mtConfirmation, mbYes | mbNo)
        != mrYes)
        return;
    // Read before the delete, which leaves the cursor on another row.
    const QString code = tavro::db::str(rows, "CODE");
    if (rows.State() != dsBrowse)
        rows.Cancel();
    rows.Delete();
    // A removed table can no longer be picked: its button goes with it.
    if (TfcShapeBtn* shape = buttonOf(code)) {
        // The pointer is dropped before the button is deleted, or a later move or resize would use
        // freed memory.
        if (SelectedShape == shape)
            SelectedShape = nullptr;
        // The button can be deleted at once, unlike in BuildTableMap, since the click now running
        // belongs to Remove and not to this shape.
        delete shape;
    }
}

// Moves or sizes the current table by one pixel per click. The new place is worked out from the
// button on the plan, then written to the row and posted, so the two stay equal.
void TKRREMTAB::BitBtn2Click(TButton* Sender)
{
    TtbTable& rows = plan();
    if (rows.IsEmpty())
        return;
    if (TfcShapeBtn* shape = buttonOf(tavro::db::str(rows, "CODE")))
        SelectedShape = shape;
    if (!SelectedShape)
        return;
    TfcShapeBtn& shape = *SelectedShape;
    // Comes before the button is touched: if starting the edit throws, the shape keeps its old
    // place and size.
    editPlanRow();
    switch (Sender->Tag()) {
    case 0:
    case 1: {
        // The top left corner stays where it is while both sides change: a 100 by 100 table
        // becomes 101 by 101 with Grow and 99 by 99 with Shrink.
        const int step = Sender->Tag() == 0 ? 1 : -1;
        shape.setBounds(shape.Left(), shape.Top(), shape.Width() + step, shape.Height() + step);
        tavro::db::setNum(rows, "WIDTH", shape.Width());
        tavro::db::setNum(rows, "HEIGHT", shape.Height());
        break;
    }
    case 3:
    case 5:
        // Top counts downwards, so Up (tag 3) takes 40 to 39 and Down (tag 5) takes it to 41.
        shape.setTop(shape.Top() + (Sender->Tag() == 3 ? -1 : 1));
        tavro::db::setNum(rows, "TOP", shape.Top());
        break;
    case 4:
    case 6:
        // Left (tag 6) subtracts one and Right (tag 4) adds one.
        shape.setLeft(shape.Left() + (Sender->Tag() == 6 ? -1 : 1));
        tavro::db::setNum(rows, "LEFT", shape.Left());
        break;
    default:
        break;
    }
    postPlanRow();
}

void TKRREMTAB::wwDataInspector1ItemChanged()
{
    btnSave->show();
}

// Redraws a button from the stored row after a save. Hint and colour are left alone: the code is
// read-only in the inspector, and being occupied is not one of the values edited there.
void TKRREMTAB::applyRow(TfcShapeBtn& button)
{
    const TtbTable& rows = plan();
    button.setCaption(QString::number(tavro::db::integer(rows, "NUM_SEATS")));
    button.setBounds(tavro::db::integer(rows, "LEFT"), tavro::db::integer(rows, "TOP"),
                     tavro::db::integer(rows, "WIDTH"), tavro::db::integer(rows, "HEIGHT"));
    button.show();
    button.OnClick = [this, shape = &button] { TableButtonClick(shape); };
    button.setShape(shapeOf(tavro::db::str(rows, "TYPE")));
}

void TKRREMTAB::btnSaveClick()
{
    // Moves the text of each box into its field first. A value just typed in the box that still
    // has the focus would otherwise miss the post.
    for (TDBEdit* edit : std::as_const(m_inspectorEdits))
        edit->UpdateRecord();
    postPlanRow();
    if (!plan().IsEmpty()) {
        if (TfcShapeBtn* shape = buttonOf(tavro::db::str(plan(), "CODE")))
            SelectedShape = shape;
        if (SelectedShape)
            applyRow(*SelectedShape);
    }
    // Reached only when the post went through. If it throws, Save stays visible.
    btnSave->hide();
}
