// Tests of the operating-system layer's spooler seam: the recording spooler that
// flow tests use in place of CUPS, and the CUPS spooler when no server answers.
#include "platform/os/cups_spooler.h"
#include "platform/os/printer_errors.h"
#include "platform/os/spooler.h"
#include "tests/support/recording_spooler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using tavro::os::CupsSpooler;
using tavro::os::EPrinterError;
using tavro::os::EPrinterNotFound;
using tavro::os::spooler;
using tavro::test::RecordingSpooler;

namespace {
const QString receiptDoc = QStringLiteral("TavroPOS Receipt");
}

TEST(RecordingSpooler, IsCurrentWhileItLivesAndRecordsEachJob)
{
    tavro::os::Spooler* before = &spooler();
    {
        RecordingSpooler recorder;
        EXPECT_EQ(&spooler(), &recorder);
        spooler().printRaw("kitchen1", receiptDoc, QByteArray("A\r\n\x80\xff\0", 6));
        spooler().printRaw("", receiptDoc, "");
        ASSERT_EQ(recorder.jobs().size(), 2);
        EXPECT_EQ(recorder.jobs()[0].destination, "kitchen1");
        EXPECT_EQ(recorder.jobs()[0].documentName, receiptDoc);
        EXPECT_EQ(recorder.jobs()[0].data, QByteArray("A\r\n\x80\xff\0", 6));
        EXPECT_EQ(recorder.jobs()[1].destination, "");
        EXPECT_TRUE(recorder.jobs()[1].data.isEmpty());
    }
    EXPECT_EQ(&spooler(), before);
}

TEST(RecordingSpooler, MissingDestinationsRaisePrinterNotFound)
{
    RecordingSpooler recorder;
    recorder.markMissing("kitchen2");
    EXPECT_FALSE(spooler().destinationExists("kitchen2"));
    EXPECT_TRUE(spooler().destinationExists("kitchen1"));
    try {
        spooler().printRaw("kitchen2", receiptDoc, "x");
        FAIL() << "no error";
    } catch (const EPrinterNotFound& e) {
        EXPECT_EQ(e.Message(), "Printer not found");
        EXPECT_EQ(e.destination(), "kitchen2");
    }

    // Without a default printer the empty name finds nothing either.
    recorder.setDefaultDestination("");
    EXPECT_EQ(spooler().defaultDestination(), "");
    EXPECT_THROW(spooler().printRaw("", receiptDoc, "x"), EPrinterNotFound);
    EXPECT_TRUE(recorder.jobs().isEmpty());
}

TEST(RecordingSpooler, FailsJobsAfterTheGivenNumberSucceed)
{
    RecordingSpooler recorder;
    recorder.failJobsWith("Printer out of paper", 1);
    spooler().printRaw("receipt", receiptDoc, "copy 1");
    try {
        spooler().printRaw("receipt", receiptDoc, "copy 2");
        FAIL() << "no error";
    } catch (const EPrinterError& e) {
        EXPECT_EQ(e.Message(), "Printer out of paper");
    }
    recorder.stopFailing();
    spooler().printRaw("receipt", receiptDoc, "copy 3");
    EXPECT_EQ(recorder.allData(), "copy 1copy 3");
}

TEST(CupsSpooler, AServerThatDoesNotAnswerIsAPrinterErrorNotACrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CupsSpooler cups(dir.filePath("no-such.sock"));
    EXPECT_FALSE(cups.destinationExists("receipt"));
    EXPECT_EQ(cups.defaultDestination(), "");
    try {
        cups.printRaw("receipt", receiptDoc, "x");
        FAIL() << "no error";
    } catch (const EPrinterNotFound&) {
        FAIL() << "an unreachable server is not a missing printer";
    } catch (const EPrinterError& e) {
        EXPECT_TRUE(e.Message().contains("no-such.sock")) << e.what();
    }
}
