// Tests of the date and time texts of an en_US store, FormatDateTime pictures,
// StrToDate/StrToTime and date arithmetic.
#include "platform/rtl/datetime.h"

#include "platform/rtl/exceptions.h"
#include "rtl_fixtures.h"

namespace {

class DateTexts : public FrozenClock
{
protected:
    const QDateTime moment{QDate(2024, 3, 5), QTime(13, 5, 9, 250)};
};

TEST_F(DateTexts, ShortDateAndLongTime)
{
    EXPECT_EQ(DateToStr(QDate(2024, 3, 5)), "3/5/2024");
    EXPECT_EQ(DateToStr(QDate(1999, 12, 31)), "12/31/1999");
    EXPECT_EQ(TimeToStr(QTime(13, 5, 9)), "1:05:09 PM");
    EXPECT_EQ(TimeToStr(QTime(0, 0, 0)), "12:00:00 AM");
    EXPECT_EQ(TimeToStr(QTime(12, 0, 1)), "12:00:01 PM");
    EXPECT_EQ(DateTimeToStr(moment), "3/5/2024 1:05:09 PM");
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "3/5/2024");
    EXPECT_EQ(DateToStr(QDate()), "");
}

TEST_F(DateTexts, FormatDateTimePictures)
{
    const struct
    {
        const char* picture;
        const char* text;
    } cases[] = {
        {"hh:mm am/pm", "01:05 pm"},
        {"hh:mm AM/PM", "01:05 PM"},
        {"hh:mm", "13:05"},
        {"h:nn a/p", "1:05 p"},
        {"h:nn:ss.zzz ampm", "1:05:09.250 PM"},
        {"yyyy-mm-dd", "2024-03-05"},
        {"yyyymmdd", "20240305"},
        {"mm/dd/yy", "03/05/24"},
        {"mmm d, yyyy", "Mar 5, 2024"},
        {"dddd, mmmm d", "Tuesday, March 5"},
        {"ddd", "Tue"},
        {"ddddd", "3/5/2024"},
        {"'Today is' ddd", "Today is Tue"},
        {"t", "1:05 PM"},
        {"tt", "1:05:09 PM"},
        {"c", "3/5/2024 1:05:09 PM"},
        {"x-y", "x-24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(FormatDateTime(c.picture, moment), c.text);
    }
    EXPECT_EQ(FormatDateTime("hh:mm am/pm", QTime(0, 30)), "12:30 am");
}

TEST_F(DateTexts, StrToDateReadsMonthDayYear)
{
    const struct
    {
        const char* text;
        QDate date;
    } cases[] = {
        {"3/5/2024", QDate(2024, 3, 5)},   {" 03-05-2024 ", QDate(2024, 3, 5)},
        {"12/31/99", QDate(1999, 12, 31)},                             // within 50 years of 2024
        {"1/1/30", QDate(2030, 1, 1)},     {"3/5", QDate(2024, 3, 5)}, // this year
        {"2/29/2024", QDate(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDate(c.text), c.date);
    }
}

TEST_F(DateTexts, StrToDateRejects)
{
    for (const char* text :
         {"13/1/2024", "2/30/2024", "2/29/2023", "abc", "", "1/2/3/4", "3//2024", "3/5/20245"}) {
        SCOPED_TRACE(text);
        try {
            StrToDate(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(text));
        }
    }
    EXPECT_EQ(StrToDateDef("x", QDate(2000, 1, 1)), QDate(2000, 1, 1));
}

TEST_F(DateTexts, StrToTime)
{
    const struct
    {
        const char* text;
        QTime time;
    } valid[] = {
        {"13:45", QTime(13, 45)},  {"1:05 PM", QTime(13, 5)},
        {"12:00 AM", QTime(0, 0)}, {"12:30:15 pm", QTime(12, 30, 15)},
        {"3PM", QTime(15, 0)},     {"1:02:03.5", QTime(1, 2, 3, 500)},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToTime(c.text), c.time);
    }
    for (const char* text : {"25:00", "13:00 PM", "abc", "1:60", "12", "", "1:2:3:4"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StrToTime(text), EConvertError);
    }
    EXPECT_EQ(StrToDateTime("3/5/2024 1:05 PM"), QDateTime(QDate(2024, 3, 5), QTime(13, 5)));
    EXPECT_THROW(StrToDateTime("3/5/2024 nope"), EConvertError);
}

TEST_F(DateTexts, EncodeDecodeAndParts)
{
    Word y, m, d;
    DecodeDate(QDate(2024, 3, 5), y, m, d);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(EncodeDate(2024, 2, 29), QDate(2024, 2, 29));
    try {
        EncodeDate(2023, 2, 29);
        ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(MonthOf(QDate(2024, 3, 5)), 3);
    EXPECT_EQ(DayOfWeek(QDate(2024, 3, 5)), 3); // Tuesday; Sunday is 1
    EXPECT_EQ(DayOfWeek(QDate(2024, 3, 3)), 1);
    EXPECT_EQ(IncMonth(QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(DaysBetween(QDate(2024, 3, 5), QDate(2024, 2, 5)), 29);
}

} // namespace
