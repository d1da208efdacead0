// TwQuestions, "Invoice Questions": the questions the store asks about every
// student sale, one editor per question of KRSTTQUE built at run time, the
// answers kept in KRSTTANS and the header flagged HD_DINE_IN = "Y" once all are
// answered. Made for one finished sale and freed after it. Terminal layer
// (dialogs).
#pragma once

#include "terminal/dialogs/question_form_base.h"

class TDataSource;
class TtbTable;

class TwQuestions : public TQuestionForm
{
    Q_OBJECT

public:
    explicit TwQuestions(QWidget* parent = nullptr);
    ~TwQuestions() override;

    // --- components (the frame's are TQuestionForm's; its heading shows HD_TRAN
    // and HD_SNAME)
    TtbTable* tbKRSTTQUE = nullptr;
    TtbTable* tbKRCSHEAD = nullptr; // the headers whose questions are open
    TtbTable* tbKRSTTANS = nullptr;
    TDataSource* dsKRSTTQUE = nullptr;
    TDataSource* dsKRCSHEAD = nullptr;
    TDataSource* dsKRSTTANS = nullptr;

    // The transaction whose questions are shown, and how many questions it has
    // (0 when the transaction was not found open for questions).
    double QuestionTran = 0;
    int QuestionCount = 0;

    void LoadQuestions(double Tran);
    // The OK button: stores the answers and closes.
    void SaveAnswers();

protected:
    void FormCreate() override;
};
