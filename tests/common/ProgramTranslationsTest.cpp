// The translation files built from i18n/: every id the model library uses
// has an English and a German text, and the program finds them in its
// folder.
#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"
#include "KivoCommon/qdx/FunctionKeyTexts.h"
#include "tests/common/ProgramTranslation.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Ids are looked up at run time by these exact strings. The test below checks just what is listed
// here, so an id that comes into use has to be added by hand.
const char* const programIds[] = {
    "KivoCommon.functionName.default.drive",
    "KivoCommon.functionName.default.drive.legacy",
    "KivoCommon.functionName.default.seating",
    "KivoCommon.functionName.default.seating.legacy",
    "KivoCommon.functionName.default.mousemover",
    "KivoCommon.functionName.default.utility",
    "KivoCommon.functionName.default.switchcontrol",
    "KivoCommon.profileName.default",
    "KivoCommon.profileName.default.attendant",
    "KivoCommon.profileName.drive",
    "KivoCommon.profileName.seating",
    "KivoCommon.module.serial_number.invalid",
    "KivoCommon.timestamp.fuzzy.today",
    "KivoCommon.timestamp.fuzzy.yesterday",
    "KivoCommon.timestamp.fuzzy.2_days_ago",
    "KivoCommon.timestamp.fuzzy.this_week",
    "KivoCommon.timestamp.fuzzy.last_week",
    "KivoCommon.timestamp.fuzzy.this_month",
    "KivoCommon.timestamp.fuzzy.last_month",
    "KivoCommon.timestamp.fuzzy.this_year",
    "KivoCommon.timestamp.fuzzy.older",
    "KivoCommon.timestamp.fuzzy.future",
    "gui.button.ack",
    "gui.dialog.accept_incoming_chair.title",
    "gui.dialog.accept_incoming_chair.message",
    "gui.dialog.fixes.info_title",
    "gui.dialog.fixes.common_body",
    "gui.dialog.fixes.follow_profile",
    "gui.dialog.fixes.removed_redundant_profile",
    "gui.dialog.fixes.profile_input_flag",
    "gui.general.unknown",
    "qdx.functionKey.details.mas",
    "qdx.functionKey.details.sas",
    "qdx.functionKey.details.joystick_as",
    "qdx.functionKey.details.direct_as",
    "qdx.functionKey.label.joystick_mas",
    "qdx.functionKey.label.direct_mas",
    "qdx.functionKey.label.joystick_sas",
    "qdx.functionKey.label.direct_sas",
    "qdx.functionKey.label.function_key_missing",
    "qdx.functionKey.label.function_key_invalid",
    "qdx.functionKey.label.multiple_function_keys",
    "qdx.functionKey.label.parameter_not_received",
    "qdx.user_input.profile_user_input",
};

} // namespace

TEST(ProgramTranslations, EveryIdHasATextInEachLanguage)
{
    for (const char* language : {"en_NZ", "de"}) {
        SCOPED_TRACE(language);
        // Created anew for each language and destroyed at the end of the round, so a text missing
        // in German cannot be answered by the English translation before it.
        KivoTest::ProgramTranslation translation{QString::fromLatin1(language)};
        if (!translation.loaded()) {
            // Skipping is right only when the file does not exist. A file that is there but fails
            // to load makes this check fail, so the skip cannot hide it.
            EXPECT_FALSE(QFileInfo::exists(KivoTest::ProgramTranslation::filePath(QString::fromLatin1(language))));
            // GTEST_SKIP returns from the whole test, so if the first language is missing the
            // second is not checked either.
            GTEST_SKIP() << "the program's translations were not built";
        }
        for (const char* id : programIds) {
            SCOPED_TRACE(id);
            const QString text = qtTrId(id);
            EXPECT_FALSE(text.isEmpty());
            // qtTrId() returns the id itself when no installed translator knows it, so a text
            // equal to its id means that the translation is missing.
            EXPECT_NE(text, QString::fromLatin1(id));
        }
    }
}

TEST(ProgramTranslations, GermanTextsReachTheLibrary)
{
    KivoTest::ProgramTranslation german{QStringLiteral("de")};
    if (!german.loaded())
        GTEST_SKIP() << "the program's translations were not built";
    // The %1 is still in place because qtTrId() only looks the text up; filling it in is left to
    // the caller.
    EXPECT_EQ(qtTrId("KivoCommon.functionName.default.drive.legacy"), QStringLiteral("Fahren %1"));
    // This line and the next go through library functions instead of qtTrId(), which shows that
    // texts made inside the library also follow the installed translator.
    EXPECT_EQ(Kivo::stampText(QByteArray(3, '\0')), QStringLiteral("Unbekannt"));
    EXPECT_EQ(functionKeyLabelText(65536), QStringLiteral("Funktionstaste fehlt"));
}
