// TwCQuestions, "Invoice Questions" of one sale line: the questions of the item's
// class (KRSTQUES), one editor each built at run time, the answers kept in
// KRSTCANS and the line flagged BD_IPR = "Y" once all are answered. Made for one
// stored line and freed after it. Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/question_form_base.h"

class TDataSource;
class TtbTable;

class TwCQuestions : public TQuestionForm
{
    Q_OBJECT

public:
    explicit TwCQuestions(QWidget* parent = nullptr);
    ~TwCQuestions() override;

    // --- components (the frame's are TQuestionForm's; its heading shows BD_CLASS
    // and BD_DESC, its labels named ALabel1 and ALabel2)
    TtbTable* tbKRSTQUES = nullptr;
    TtbTable* tbKRCSBODY = nullptr; // the item lines whose questions are open
    TtbTable* tbKRSTCANS = nullptr;
    TDataSource* dsKRSTQUES = nullptr;
    TDataSource* dsKRCSBODY = nullptr;
    TDataSource* dsKRSTCANS = nullptr;

    // The line whose questions are shown (BD_TRAN, BD_REF); QuestionCount is 1
    // when it was found and its class has questions, otherwise 0.
    double QuestionTran = 0;
    double QuestionLine = 0;
    int QuestionCount = 0;

    void LoadLineQuestions(double Tran, double Line);
    // The OK button: stores the answers and closes.
    void SaveLineAnswers();

protected:
    void FormCreate() override;
};
