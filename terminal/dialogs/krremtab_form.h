// TKRREMTAB, "Tables": the restaurant's floor plan, one shape button per table
// of KRRETABL, green while free and red while a sale is seated there; a click
// picks the table. F12 shows the plan editor on the right (add, remove, move,
// size and edit the tables). Made by the first table assignment and kept for the
// run. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QList>
#include <QPointer>

class TButton;
class TComboBox;
class TDBEdit;
class TDBNavigator;
class TPanel;
class TfcShapeBtn;

namespace tavro::terminal {
struct PlanTable;
}

class TKRREMTAB : public TForm
{
    Q_OBJECT

public:
    explicit TKRREMTAB(QWidget* parent = nullptr);
    ~TKRREMTAB() override;

    // --- components
    TPanel* Panel2 = nullptr; // the plan
    TPanel* Panel1 = nullptr; // the plan editor, hidden until F12
    TDBNavigator* DBNavigator1 = nullptr;
    QWidget* wwDataInspector1 = nullptr;
    TButton* btnAdd = nullptr;
    TButton* btnRemove = nullptr;
    TButton* BitBtn1 = nullptr;  // grow, tag 0
    TButton* BitBtn2 = nullptr;  // shrink, tag 1
    TButton* btnUp = nullptr;    // tag 3
    TButton* btnRight = nullptr; // tag 4
    TButton* btnDown = nullptr;  // tag 5
    TButton* btnLeft = nullptr;  // tag 6
    TButton* btnSave = nullptr;  // shown once the inspector changes a value

    // 0 no table chosen, 1 an occupied table, 2 a free table.
    int TableResult = 0;
    // The code of the table chosen (empty while none is).
    QString TableCode;

    // Frees the plan's buttons and makes one per table of KRRETABL.
    void BuildTableMap();
    // The click of every table's button.
    void TableButtonClick(TfcShapeBtn* Sender);

    void btnAddClick();
    void btnRemoveClick();
    // The six move and size buttons, told apart by their tags.
    void BitBtn2Click(TButton* Sender);
    void wwDataInspector1ItemChanged();
    void btnSaveClick();

    // The button of table `code`, searched from the last to the first.
    TfcShapeBtn* buttonOf(const QString& code) const;
    TfcShapeBtn* SelectedShape = nullptr;

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, TShiftState Shift) override;

private:
    TfcShapeBtn* addTableButton(const tavro::terminal::PlanTable& table);
    // Puts the current KRRETABL row's size, place, seats and shape on `button`.
    void applyRow(TfcShapeBtn& button);
    QList<TDBEdit*> m_inspectorEdits;
    TComboBox* m_type = nullptr;
    // The buttons of the plan drawn before, kept until no click runs.
    QWidget* m_discarded = nullptr;
    bool m_inClick = false;
};

// The plan form once AssignTable has made it.
extern QPointer<TKRREMTAB> KRREMTAB;
