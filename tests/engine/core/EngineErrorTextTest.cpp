// The user's message for a task's error code and data.
#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"

#include <QCoreApplication>
#include <QSet>
#include <QSettings>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Translates a few ids to texts with place markers; every other id stays.
class IdTranslator : public QTranslator
{
public:
    // The context is ignored and the id alone is looked up. For an unknown id value() returns a
    // null string, which makes Qt fall back to the source text. That is why some expected texts
    // below are plain ids such as gui.status.connection_lost.
    QString translate(const char*, const char* id, const char* = nullptr, int = -1) const override
    {
        static const QHash<QString, QString> texts = {
            {"gui.status.failed_to_open_file", "cannot open %1"},
            {"gui.status.failed_to_save_file", "cannot save %1"},
            {"gui.status.incompatible_file", "damaged"},
            {"gui.status.document_key_malformed", "the setting %1 is malformed"},
            {"gui.error.alc.supported_disabled", "enable it under %1"},
            {"gui.menu_name.modules", "Modules"},
            {"qdx.module.power_module", "Power module A"},
            {"gui.generic_error", "something went wrong"},
        };
        return texts.value(QString::fromLatin1(id));
    }
    // No translation file is loaded, so the base class would report itself as empty although
    // translate has texts to give.
    bool isEmpty() const override { return false; }
};

// installTranslator keeps a pointer and takes no ownership. TearDown removes it while the member
// still exists, so later tests do not see these texts.
class EngineErrorTextTest : public ::testing::Test
{
protected:
    void SetUp() override { QCoreApplication::installTranslator(&translator); }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }
    IdTranslator translator;
};

} // namespace

TEST_F(EngineErrorTextTest, CodesGiveTheirTexts)
{
    struct Case
    {
        int code;
        QVariant data;
        QString text;
    };
    // Three translations combined: the module menu name and the power module name are joined by an
    // arrow, and the result fills the %1 of "enable it under %1".
    const QString alc = QStringLiteral("enable it under Modules \u2192 Power module A");
    // For ChairTuningSupportedDisabled the data picks the text: 0 and missing data give the same
    // one, 1 gives the gyro text and 2 falls back to the general one. The unlisted code 99 falls
    // back as well. Missing data leaves the place marker empty, hence "cannot open " with its
    // trailing space.
    const Case cases[] = {
        {EngineError::None, {}, ""},
        {EngineError::FileAlreadyOpen, {}, ""},
        {EngineError::OperationCancelled, {}, ""},
        {EngineError::SilentAbort, {}, "something went wrong"},
        {EngineError::GenericOperationError, {}, "something went wrong"},
        {99, {}, "something went wrong"},
        {EngineError::FileOpenFailed, QStringLiteral("a.kci"), "cannot open a.kci"},
        {EngineError::FileDoesNotExist, {}, "cannot open "},
        {EngineError::ChairTuningSupportedDisabled, 0, alc},
        {EngineError::ChairTuningSupportedDisabled, {}, alc},
        {EngineError::ChairTuningSupportedDisabled, 1, "gui.error.gyro.supported_disabled"},
        {EngineError::ChairTuningSupportedDisabled, 2, "something went wrong"},
        {EngineError::ConnectionLost, {}, "gui.status.connection_lost"},
        {EngineError::NoWriteVersion, {}, "gui.error.ksk_too_old"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engineErrorText(c.code, c.data), c.text) << c.code;
}

// Only the codes that name no particular fault fall back to the general text.
TEST_F(EngineErrorTextTest, EveryCodeThatNamesAFaultHasATextOfItsOwn)
{
    const QSet<int> general = {EngineError::None, EngineError::Unknown, EngineError::SilentAbort,
                               EngineError::FileAlreadyOpen, EngineError::GenericOperationError,
                               EngineError::OperationCancelled};
    // The range ends at NotUniqueFirmware, so a code added after it is not covered until this
    // bound is moved.
    for (int code = EngineError::None; code <= EngineError::NotUniqueFirmware; ++code) {
        if (general.contains(code) || code == 18 || code == 19)
            continue;
        // An id that the translator does not know comes back as itself and passes, because the
        // comparison is with the general text alone.
        EXPECT_NE(engineErrorText(code, QVariant()), QStringLiteral("something went wrong")) << code;
    }
}

// With the document key setting of another shape no document opens or is
// saved: the file errors say so instead of blaming the file.
TEST_F(EngineErrorTextTest, AMalformedDocumentKeySettingIsNamedInsteadOfTheFile)
{
    const QString key = QStringLiteral("Security/DocumentKey");
    const struct
    {
        int code;
        const char* text;      // with the setting well formed
        const char* malformed; // with it malformed
    } cases[] = {
        {EngineError::FileIsIncompatible, "damaged", "the setting Security/DocumentKey is malformed"},
        {EngineError::FileOpenFailed, "cannot open a.kci", "the setting Security/DocumentKey is malformed"},
        {EngineError::FileSaveFailed, "cannot save a.kci", "the setting Security/DocumentKey is malformed"},
        {EngineError::FileDoesNotExist, "cannot open a.kci", "cannot open a.kci"},
    };
    // Each code is tried with the setting malformed, well formed and absent. FileDoesNotExist
    // keeps its own text in all three states, and an absent setting must read like a well formed
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QSettings().setValue(key, QStringLiteral("aes256:too short"));
        EXPECT_EQ(engineErrorText(c.code, QStringLiteral("a.kci")), QLatin1String(c.malformed));
        // The same prefix as above, now followed by 32 hexadecimal digits, which counts as well
        // formed.
        QSettings().setValue(key, QStringLiteral("aes256:0123456789abcdef0123456789abcdef"));
        EXPECT_EQ(engineErrorText(c.code, QStringLiteral("a.kci")), QLatin1String(c.text));
        // Also keeps the setting from leaking into later tests. The checks are EXPECT, not ASSERT,
        // so a mismatch does not skip this removal.
        QSettings().remove(key);
        EXPECT_EQ(engineErrorText(c.code, QStringLiteral("a.kci")), QLatin1String(c.text));
    }
}
