// TKrarmcst's four pages: the customer's information with its pick lists, the
// information answers and flag messages, the contacts grid and the sales
// figures by month. Terminal layer (dialogs).
#include "terminal/dialogs/krarmcst_form.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/db_combo_box.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/db_inspector.h"
#include "platform/vcl/db_lookup_combo.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/db_spin_edit.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/page_control.h"

namespace {

// Builds the controls of the four customer pages and binds them to the form's data sources. The
// constructor calls the four builders once, after the sources and the page control exist, and
// their order sets the page indexes. Two helpers, label and boundEdit, place most of the controls,
// and those bound to the customer are entered in m_fields, where fieldControl and edit find them
// later. Nothing is read or saved here; the bound controls follow their tables.
constexpr int rowStep = 46;
constexpr int editHeight = 38;
constexpr int top = 12;

QFont editFont()
{
    return vclFont(QStringLiteral("Arial"), 17);
}

} // namespace

// Sits 6 below the given y and is 30 high, so a label and an edit given the same y line up: for y
// 12 the label covers 18 to 48 and the edit 12 to 50. The width is fixed, so a long caption does
// not grow into the edit beside it.
TLabel* TKrarmcst::label(QWidget* page, const QString& caption, int x, int y, int width)
{
    auto* l = new TLabel(page, QString(), caption);
    l->setAutoSize(false);
    l->setBounds(x, y + 6, width, editHeight - 8);
    return l;
}

// Creates an edit named "ed" plus the field and returns it, so the caller can add a display format
// or upper case in the same statement. The page is its parent and owns it.
TDBEdit* TKrarmcst::boundEdit(QWidget* page, TDataSource* source, const QString& field, int x,
                              int y, int width)
{
    auto* e = new TDBEdit(page, QStringLiteral("ed") + field);
    e->setFont(editFont());
    e->setDataSource(source);
    e->setDataField(field);
    e->setBounds(x, y, width, editHeight);
    // The map is keyed by field name alone, so only customer fields go in; a field of the same
    // name from another table would replace the customer's entry.
    if (source == dsMainTable)
        m_fields.insert(field.toUpper(), e);
    return e;
}

void TKrarmcst::buildInformationPage()
{
    cxTabSheet1 = new TTabSheet(cxPageControl1, QStringLiteral("cxTabSheet1"),
                                QStringLiteral("Customer Information"));
    QWidget* page = cxTabSheet1;
    // Two columns of label and edit: labels at 12 and 520, their controls at 200 and 700. The
    // widest controls are 300, so the right column ends at 1000, within the form's 1024.
    const int lx = 12, ex = 200, rx = 520, rex = 700;
    // Turns a row number into a position: row 0 is at 12, row 4 at 12 + 4 * 46 = 196 and the last,
    // row 10, at 472.
    auto y = [](int row) { return top + row * rowStep; };

    label(page, QStringLiteral("Code:"), lx, y(0));
    // This edit and NAME below are looked up again by field: showCodeEditable locks the code, and
    // setDefaultsAndCode moves the focus to the name without testing for null.
    boundEdit(page, dsMainTable, QStringLiteral("CODE"), ex, y(0), 160)->setCharCase(ecUpperCase);
    label(page, QStringLiteral("Name:"), lx, y(1));
    boundEdit(page, dsMainTable, QStringLiteral("NAME"), ex, y(1), 300);
    label(page, QStringLiteral("Address:"), lx, y(2));
    boundEdit(page, dsMainTable, QStringLiteral("ADD1"), ex, y(2), 300);
    label(page, QStringLiteral("Address 2:"), lx, y(3));
    boundEdit(page, dsMainTable, QStringLiteral("ADD2"), ex, y(3), 300);
    label(page, QStringLiteral("City, State, Zip:"), lx, y(4), 185);
    boundEdit(page, dsMainTable, QStringLiteral("CITY"), ex, y(4), 150);
    // City, state and zip share one row with gaps of 4: 200 to 350, 354 to 400 and 404 to 500.
    // They end level with the 300 wide edits above and below.
    boundEdit(page, dsMainTable, QStringLiteral("STATE"), ex + 154, y(4), 46)
        ->setCharCase(ecUpperCase);
    boundEdit(page, dsMainTable, QStringLiteral("ZIP"), ex + 204, y(4), 96);
    label(page, QStringLiteral("Country:"), lx, y(5));
    boundEdit(page, dsMainTable, QStringLiteral("COUNTRY"), ex, y(5), 300);
    label(page, QStringLiteral("Telephone:"), lx, y(6));
    boundEdit(page, dsMainTable, QStringLiteral("TELE1"), ex, y(6), 300);
    label(page, QStringLiteral("Tele/Fax:"), lx, y(7));
    boundEdit(page, dsMainTable, QStringLiteral("TELE2"), ex, y(7), 300);

    // Makes a combo that shows the rows of another table but stores only the key in the customer.
    // For CLASS the list offers CODE and DESC, and the chosen row's CODE goes into the customer's
    // CLASS field.
    auto lookup = [&](const QString& field, TDataSource* list, const QString& key,
                      const QList<QPair<QString, QString>>& columns, int x, int row) {
        auto* combo = new TDBLookupComboBox(page, QStringLiteral("lc") + field);
        combo->setFont(editFont());
        combo->setDataSource(dsMainTable);
        combo->setDataField(field);
        combo->setLookupField(key);
        for (const auto& [name, caption] : columns)
            combo->addListColumn(name, caption);
        combo->setListSource(list);
        combo->setBounds(x, y(row), 300, editHeight);
        // Unlike boundEdit this inserts the name as given, so callers must pass it in upper case
        // or fieldControl will not find it.
        m_fields.insert(field, combo);
        return combo;
    };
    label(page, QStringLiteral("Terms:"), lx, y(8));
    // The terms table is still closed while the page is built; FormCreate opens it afterwards. The
    // same holds for the salespeople below.
    lookup(QStringLiteral("TERMS"), dsKRAPTE, QStringLiteral("Code"),
           {{QStringLiteral("Code"), QStringLiteral("Code")},
            {QStringLiteral("Desc"), QStringLiteral("Desc")}},
           ex, 8);
    label(page, QStringLiteral("Tax ID:"), lx, y(9));
    boundEdit(page, dsMainTable, QStringLiteral("TAX_ID"), ex, y(9), 300);
    label(page, QStringLiteral("Contact:"), lx, y(10));
    boundEdit(page, dsMainTable, QStringLiteral("CONTACT"), ex, y(10), 300);

    // Makes a combo whose choices are fixed in the code instead of read from a table. The field
    // must again be given in upper case, and the control goes in the right column only.
    auto list = [&](const QString& field, const QStringList& values, int row) {
        auto* combo = new TDBComboBox(page, QStringLiteral("cb") + field);
        combo->setFont(editFont());
        combo->setValues(values);
        combo->setDataSource(dsMainTable);
        combo->setDataField(field);
        combo->setBounds(rex, y(row), 120, editHeight);
        m_fields.insert(field, combo);
    };
    label(page, QStringLiteral("Taxable:"), rx, y(0));
    list(QStringLiteral("TXBL"), {QStringLiteral("Y"), QStringLiteral("N")}, 0);
    label(page, QStringLiteral("Flag:"), rx, y(1));
    list(QStringLiteral("FLAG"),
         {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("X")}, 1);
    label(page, QStringLiteral("Credit Limit:"), rx, y(2));
    // The format changes how the amount is displayed: %m is the money form, with the currency
    // sign.
    boundEdit(page, dsMainTable, QStringLiteral("CREDIT"), rex, y(2), 180)
        ->setDisplayFormat(QStringLiteral("%m"));
    label(page, QStringLiteral("Statement:"), rx, y(3));
    list(QStringLiteral("STATEMENT"), {QStringLiteral("Y"), QStringLiteral("N")}, 3);
    label(page, QStringLiteral("Interest Code:"), rx, y(4));
    // No table of interest codes is kept: the code is typed.
    lookup(QStringLiteral("INT_RATE"), nullptr, QStringLiteral("Code"),
           {{QStringLiteral("Code"), QStringLiteral("Code")},
            {QStringLiteral("Desc"), QStringLiteral("Desc")}},
           rex, 4);
    label(page, QStringLiteral("Salesperson:"), rx, y(5));
    lookup(QStringLiteral("SLSP"), dsKRCSSLSP, QStringLiteral("CODE"),
           {{QStringLiteral("CODE"), QStringLiteral("Code")},
            {QStringLiteral("NAME"), QStringLiteral("Name")}},
           rex, 5);
    label(page, QStringLiteral("Start Date:"), rx, y(6));
    boundEdit(page, dsMainTable, QStringLiteral("START_DATE"), rex, y(6), 180);
    label(page, QStringLiteral("Taxing Code:"), rx, y(7));
    boundEdit(page, dsMainTable, QStringLiteral("TAX_AUTH"), rex, y(7), 180);
    label(page, QStringLiteral("Class:"), rx, y(8));
    lookup(QStringLiteral("CLASS"), dsKRARCLAS, QStringLiteral("CODE"),
           {{QStringLiteral("CODE"), QStringLiteral("CODE")},
            {QStringLiteral("DESC"), QStringLiteral("DESC")}},
           rex, 8);
    label(page, QStringLiteral("Type:"), rx, y(9));
    lookup(QStringLiteral("TYPE"), dsKRARTYPE, QStringLiteral("TYPE_CODE"),
           {{QStringLiteral("TYPE_CODE"), QStringLiteral("TYPE_CODE")},
            {QStringLiteral("TYPE_DESC"), QStringLiteral("TYPE_DESC")}},
           rex, 9);
    label(page, QStringLiteral("Pricing Level:"), rx, y(10));
    auto* level = new TDBSpinEdit(page, QStringLiteral("seLEVEL"));
    level->setFont(editFont());
    // Limits the pricing level to whole numbers from 0 to 10.
    level->setRange(0, 10);
    level->setDataSource(dsMainTable);
    level->setDataField(QStringLiteral("LEVEL"));
    level->setBounds(rex, y(10), 100, editHeight);
    // The spin edit is made without a helper, so it has to be registered by hand.
    m_fields.insert(QStringLiteral("LEVEL"), level);
}

void TKrarmcst::buildNotesPage()
{
    cxTabSheet2
        = new TTabSheet(cxPageControl1, QStringLiteral("cxTabSheet2"), QStringLiteral("Notes"));
    wwDataInspector1 = new TwwDataInspector(cxTabSheet2, QStringLiteral("wwDataInspector1"));
    wwDataInspector1->setFont(editFont());
    // The inspector shows the information record, not the customer. That table is a detail of
    // MainTable, so the answers change along with the customer.
    wwDataInspector1->setDataSource(DSKRARINFO);
    // Each question of the information record labels its answer.
    const QStringList answers{QStringLiteral("INFO_FLD1"),   QStringLiteral("INFO_FLD2"),
                              QStringLiteral("INFO_FLD1S1"), QStringLiteral("INFO_FLD1S2"),
                              QStringLiteral("INFO_FLD1S3"), QStringLiteral("INFO_FLD1S4"),
                              QStringLiteral("INFO_FLD1S5"), QStringLiteral("INFO_FLD1S6"),
                              QStringLiteral("INFO_FLD1S7"), QStringLiteral("INFO_FLD1S8")};
    // Question numbers follow the position in the list, not the field name: INFO_FLD1 is captioned
    // by QUESTIONS1, INFO_FLD2 by QUESTIONS2, and the third entry, INFO_FLD1S1, by QUESTIONS3.
    // Reordering the list would put answers under the wrong questions.
    for (int i = 0; i < answers.size(); ++i)
        wwDataInspector1->addFieldCaptionRow(QStringLiteral("ed") + answers[i],
                                             QStringLiteral("QUESTIONS%1").arg(i + 1), answers[i]);
    wwDataInspector1->setGeometry(12, 12, 720, 460);

    gbFlag
        = new TGroupBox(cxTabSheet2, QStringLiteral("gbFlag"), QStringLiteral(" Flag Information"));
    gbFlag->setGeometry(12, 480, 720, 150);
    // The three messages sit at 28, 68 and 108 inside the group box. The last ends at 146, just
    // within its height of 150. They are customer fields, so they are saved with MainTable rather
    // than with the answers above.
    for (int i = 1; i <= 3; ++i)
        boundEdit(gbFlag, dsMainTable, QStringLiteral("FLAG_MESS%1").arg(i), 12, 28 + (i - 1) * 40,
                  560);
}

void TKrarmcst::buildContactsPage()
{
    cxTabSheet3
        = new TTabSheet(cxPageControl1, QStringLiteral("cxTabSheet3"), QStringLiteral("Contacts"));
    // Belongs to the contacts page, but FormKeyDown and cxPageControl1Change use it whichever page
    // is shown, so it must exist before either runs.
    dxBarManager1Bar2 = new TDBNavigator(cxTabSheet3, QStringLiteral("dxBarManager1Bar2"));
    dxBarManager1Bar2->setGeometry(0, 0, 1010, 56);
    dxBarManager1Bar2->setCaption(QStringLiteral("Contact Buttons:"));
    // These buttons act on the contacts alone. Contacts left in edit are also posted by
    // saveDetails when the customer is saved.
    dxBarManager1Bar2->setDataSource(dsKRARCONT);
    TDBNavigator& contacts = *dxBarManager1Bar2;
    contacts.addButton(nbFirst, QStringLiteral("bcFirst"), QStringLiteral("First"));
    contacts.addButton(nbPrior, QStringLiteral("bcPrior"), QStringLiteral("Prior"));
    contacts.addButton(nbNext, QStringLiteral("bcNext"), QStringLiteral("Next"));
    contacts.addButton(nbLast, QStringLiteral("bcLast"), QStringLiteral("Last"));
    contacts.addButton(nbInsert, QStringLiteral("bcInsert"), QStringLiteral("Insert"));
    contacts.addButton(nbEdit, QStringLiteral("bcEdit"), QStringLiteral("Edit"));
    contacts.addButton(nbDelete, QStringLiteral("bcDelete"), QStringLiteral("Delete"));
    contacts.addButton(nbPost, QStringLiteral("bcPost"), QStringLiteral("Post"));
    contacts.addButton(nbCancel, QStringLiteral("bcCancel"), QStringLiteral("Cancel"));

    cxGrid1 = new TDBGrid(cxTabSheet3, QStringLiteral("cxGrid1"));
    cxGrid1->setFont(editFont());
    // Contacts are typed straight into the grid, which is why FormClose also checks their table
    // for unsaved changes.
    cxGrid1->setReadOnly(false);
    cxGrid1->addColumn(QStringLiteral("NAME"), QStringLiteral("NAME"), 200);
    cxGrid1->addColumn(QStringLiteral("BDATE"), QStringLiteral("Birthdate"), 110);
    cxGrid1->addColumn(QStringLiteral("CDATE"), QStringLiteral("Contact Date"), 120);
    cxGrid1->addColumn(QStringLiteral("NOTES1"), QStringLiteral("Notes1"), 240);
    // Adds NOTES2 to NOTES10; the first note stands apart because its column is wider, 240 against
    // 200.
    for (int i = 2; i <= 10; ++i)
        cxGrid1->addColumn(QStringLiteral("NOTES%1").arg(i), QStringLiteral("Notes%1").arg(i), 200);
    cxGrid1->setDataSource(dsKRARCONT);
    cxGrid1->setGeometry(8, 60, 1000, 610);
}

void TKrarmcst::buildSalesPage()
{
    cxTabSheet4 = new TTabSheet(cxPageControl1, QStringLiteral("cxTabSheet4"),
                                QStringLiteral("Sales Information"));
    QWidget* page = cxTabSheet4;
    label(page, QStringLiteral("Last Purchase Date:"), 12, top, 210);
    boundEdit(page, dsMainTable, QStringLiteral("LAST_PURCH"), 230, top, 150);
    label(page, QStringLiteral("Last Pay Date:"), 12, top + rowStep, 210);
    boundEdit(page, dsMainTable, QStringLiteral("LPD"), 230, top + rowStep, 150);
    label(page, QStringLiteral("Number of Open Invoices:"), 420, top, 250);
    boundEdit(page, dsMainTable, QStringLiteral("NUM_OPEN"), 680, top, 120);
    label(page, QStringLiteral("Amount:"), 420, top + rowStep, 250);
    boundEdit(page, dsMainTable, QStringLiteral("OPEN_BAL"), 680, top + rowStep, 160)
        ->setDisplayFormat(QStringLiteral("%m"));
    label(page, QStringLiteral("Current Invoice Total:"), 420, top + 2 * rowStep, 250);
    boundEdit(page, dsMainTable, QStringLiteral("CUR_AR"), 680, top + 2 * rowStep, 160)
        ->setDisplayFormat(QStringLiteral("%m"));

    // The monthly table starts below the three rows of totals: 12 + 3 * 46 + 8 = 158.
    const int tableTop = top + 3 * rowStep + 8;
    const int columnX[] = {160, 380, 600};
    const char* const headings[] = {"Sales", "Net", "Cost of Goods Sold"};
    // The stems run parallel to the headings and to columnX, so entry c of all three describes one
    // column and they must be changed together.
    const char* const stems[] = {"SALES", "NET", "GROSS"};
    for (int c = 0; c < 3; ++c)
        label(page, QString::fromLatin1(headings[c]), columnX[c], tableTop, 210);
    static const char* const months[]
        = {"January:", "February:",  "March:",   "April:",    "May:",      "June:", "July:",
           "August:",  "September:", "October:", "November:", "December:", "YTD:"};
    // Tighter than rowStep so that thirteen rows fit: the first is at 158 + 32 = 190 and the last
    // at 190 + 12 * 34 = 598.
    const int step = 34;
    // Field numbers start at 1 while m starts at 0: January gives SALES1, NET1 and GROSS1, and the
    // thirteenth row, the year to date, gives SALES13, NET13 and GROSS13. That makes 39 edits, all
    // entered in m_fields.
    for (int m = 0; m < 13; ++m) {
        const int yy = tableTop + 32 + m * step;
        label(page, QString::fromLatin1(months[m]), 12, yy - 2, 140);
        for (int c = 0; c < 3; ++c) {
            TDBEdit* e = boundEdit(page, dsMainTable,
                                   QString::fromLatin1(stems[c]) + QString::number(m + 1),
                                   columnX[c], yy, 200);
            // Shows two decimals without a currency sign, so 1234.5 appears as 1234.50.
            e->setDisplayFormat(QStringLiteral("%.2f"));
            // Cuts the height boundEdit has set from 38 to 30. At 38 each row would run 4 into the
            // next, as the rows are only 34 apart; now a gap of 4 remains.
            e->setFixedHeight(step - 4);
        }
    }
}
