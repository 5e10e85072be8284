/*
 * Pins down how blob parameters store, show and validate their bytes, above all the names that
 * fall back to a default. A default name is stored as its text followed by a two-byte marker, and
 * that marker is how later reads and updates tell it from a name the user typed. The tests put a
 * blob in a small set of its own, set values or call update, and then compare the raw bytes with
 * the display and placeholder roles. Blobs without a set, and blob kinds that are not names, are
 * covered as the contrasting cases.
 */
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/NameBlob.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

using Kivo::Parameter_Blob;
using Kivo::ParameterPropertyRole;
using Kivo::Validity;
using KivoTest::ChangeSpy;
using KivoTest::sampleDefinition;
using KivoTest::TestParameterSet;

namespace {

// The length is given because the first byte is zero; read as a C string the literal would be
// empty.
const QByteArray marker("\x00\x1E", 2);

// A blob parameter of a sample definition in a set of its own.
struct BlobInSet : KivoTest::InSet<Parameter_Blob>
{
    explicit BlobInSet(Kivo::ParameterDefinition definition, uint8_t prefix = 1)
        : InSet(std::move(definition), prefix)
        , blob(parameter)
    {
    }
    explicit BlobInSet(uint32_t id, uint8_t prefix = 1)
        : BlobInSet(sampleDefinition(id), prefix)
    {
    }

    // Refers to the base's pointer under a shorter name, so there is still one owner and both
    // names see the same object.
    std::shared_ptr<Parameter_Blob>& blob;
};

// The name of a profile (metaprofile 857440) at a prefix.
Kivo::ParameterDefinition profileName()
{
    Kivo::ParameterDefinition definition = sampleDefinition(0x80002D);
    definition.profileId = 857440;
    return definition;
}

QString text(const Parameter_Blob& blob, ParameterPropertyRole role)
{
    return blob.property(role).toString();
}

} // namespace

// Name blobs of the sample lie on the Home page: their default name is the
// metadata translation of their own parameter name.
TEST(BlobNames, UsersNameIsStoredAsTyped)
{
    BlobInSet name(0x80002D);
    name.blob->setValue(QStringLiteral("Drive"));
    EXPECT_EQ(name.blob->blobValue(), QByteArray("Drive"));
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::DisplayValue), QStringLiteral("Drive"));
    // The placeholder keeps offering the default name even while a typed name is stored.
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::PlaceHolderValue), QStringLiteral("Drive function name"));
    EXPECT_EQ(name.blob->displayValue(), QStringLiteral("Drive"));
    EXPECT_TRUE(name.blob->isValid());
}

TEST(BlobNames, ClearingRestoresTheDefaultName)
{
    BlobInSet name(0x80002D);
    name.blob->setValue(QStringLiteral("Drive"));
    name.blob->setValue(QString());
    // The default is written into the blob itself. The marker then makes the DisplayValue role
    // empty, so the text appears as placeholder, while displayValue() falls back to the default
    // text.
    EXPECT_EQ(name.blob->blobValue(), QByteArray("Drive function name") + marker);
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::DisplayValue), QString());
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::PlaceHolderValue), QStringLiteral("Drive function name"));
    EXPECT_EQ(name.blob->displayValue(), QStringLiteral("Drive function name"));
    // Clearing again keeps the stored default.
    name.blob->setValue(QByteArray());
    EXPECT_EQ(name.blob->blobValue(), QByteArray("Drive function name") + marker);
}

TEST(BlobNames, LongNamesAreCutToWholeCharactersWithinFiftySixBytes)
{
    BlobInSet name(0x80002D);
    // Sixty one-byte letters exceed the limit by four, so 56 remain.
    const QString sixty(60, QLatin1Char('n'));
    name.blob->setValue(sixty);
    EXPECT_EQ(name.blob->blobValue(), QByteArray(56, 'n'));

    // Thirty of these take 60 bytes; 28 take exactly 56. The limit counts UTF-8 bytes, not
    // characters.
    const QString twoByte(30, QChar(0x00E9)); // é: two bytes each
    name.blob->setValue(twoByte);
    EXPECT_EQ(name.blob->blobValue(), QString(28, QChar(0x00E9)).toUtf8());

    // 54 letters and an emoji (four bytes, two UTF-16 units) would be 58
    // bytes: the emoji goes whole, never half of it.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    name.blob->setValue(QString(54, QLatin1Char('a')) + emoji);
    EXPECT_EQ(name.blob->blobValue(), QByteArray(54, 'a'));
    // 52 letters and one emoji make exactly 56 bytes, so the first emoji stays and the second,
    // which would reach 60, is dropped.
    name.blob->setValue(QString(52, QLatin1Char('a')) + emoji + emoji);
    EXPECT_EQ(name.blob->blobValue(), QByteArray(52, 'a') + emoji.toUtf8());
    // The 56 letters already fill the limit, leaving no room for any byte of the emoji.
    EXPECT_EQ(Kivo::truncateName(QString(56, QLatin1Char('b')) + emoji), QString(56, QLatin1Char('b')));
}

TEST(BlobNames, MarkerOnlyCountsAfterSomeText)
{
    // The result is the position of the marker's zero byte, which is also the length of the text
    // before it: 4 for "Name". Without a marker after some text it is -1.
    EXPECT_EQ(Kivo::defaultMarkerIndex(QByteArray("Name") + marker), 4);
    EXPECT_EQ(Kivo::defaultMarkerIndex(marker + QByteArray("Name")), -1);
    // Both marker bytes are needed: a lone zero does not count, nor does a zero followed by 0x1F.
    EXPECT_EQ(Kivo::defaultMarkerIndex(QByteArray("Name") + QByteArray(1, '\0')), -1);
    EXPECT_EQ(Kivo::defaultMarkerIndex(QByteArray("Name\0\x1F", 6)), -1);
    EXPECT_EQ(Kivo::textBeforeMarker(QByteArray("Name") + marker), QStringLiteral("Name"));
    // Without a marker the result is empty, not the whole text, so a typed name is not mistaken
    // for a default.
    EXPECT_EQ(Kivo::textBeforeMarker(QByteArray("Name")), QString());

    // A blob that starts with the marker is the user's own text.
    BlobInSet name(0x80002D);
    const QByteArray own = marker + QByteArray("x");
    name.blob->setValue(own);
    EXPECT_EQ(name.blob->blobValue(), own);
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::DisplayValue), Kivo::utf8Text(own));
}

TEST(BlobNames, DefaultNameFollowsTheSetUsersNameStays)
{
    // A seating motion's placeholder is the item of its motion type (744).
    Kivo::ParameterDefinition motionName = sampleDefinition(0x800031);
    motionName.profileId = 406323;
    BlobInSet name(motionName, 2);
    // The motion type shares prefix 2 with the name, and its value picks the item that becomes the
    // default name.
    auto type = KivoTest::makeTestParameter(name.set->addMetaParameter(sampleDefinition(744)), 2);
    type->setParameterSet(name.set);
    name.set->add(type);
    type->setValue(3);
    // From here on update may replace a stored default; the end of the test clears this again to
    // show the difference.
    name.set->populated = true;

    name.blob->update(nullptr, nullptr); // empty: gets the default
    EXPECT_EQ(name.blob->blobValue(), QByteArray("item 3") + marker);
    type->setValue(5);
    // The stored "item 3" carries the marker, so it counts as a default and is replaced by the
    // item for the new value 5.
    name.blob->update(type.get(), nullptr);
    EXPECT_EQ(name.blob->blobValue(), QByteArray("item 5") + marker);
    EXPECT_EQ(text(*name.blob, ParameterPropertyRole::PlaceHolderValue), QStringLiteral("item 5"));

    // A typed name has no marker, so the change of the type to 6 leaves it alone.
    name.blob->setValue(QStringLiteral("Tilt"));
    type->setValue(6);
    name.blob->update(type.get(), nullptr);
    EXPECT_EQ(name.blob->blobValue(), QByteArray("Tilt"));

    // Before the set is populated a stored default is not replaced.
    name.blob->setValue(QByteArray("item 5") + marker);
    name.set->populated = false;
    // The type is still 6, so a replacement would give "item 6"; "item 5" has to survive.
    name.blob->update(type.get(), nullptr);
    EXPECT_EQ(name.blob->blobValue(), QByteArray("item 5") + marker);
}

TEST(BlobNames, EmptyDefaultNameGivesAnEmptyBlob)
{
    BlobInSet attendantless(profileName(), 254); // no placeholder for profile 254
    attendantless.blob->setValue(QStringLiteral("x"));
    // Clearing follows a typed "x", so the blob must really be emptied. No marker is stored when
    // there is no default text to put before it.
    attendantless.blob->setValue(QString());
    EXPECT_TRUE(attendantless.blob->blobValue().isEmpty());
    // Empty but not null: the blob still holds a value, just one of no bytes.
    EXPECT_FALSE(attendantless.blob->blobValue().isNull());
    EXPECT_TRUE(Kivo::defaultNameBlob(attendantless.blob.get()).isEmpty());

    BlobInSet attendant(profileName(), 255);
    EXPECT_EQ(Kivo::defaultNameBlob(attendant.blob.get()),
              QByteArray("KivoCommon.profileName.default.attendant") + marker);
    // A missing parameter fails fast, unlike a parameter without a default name, which gives an
    // empty blob.
    EXPECT_THROW(Kivo::defaultNameBlob(nullptr), Kivo::FailFast);
}

TEST(BlobNames, WithoutASetNamesAreOrphansAndKeptAsGiven)
{
    Parameter_Blob orphan(std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(0x80002D)));
    orphan.setPrefix(1);
    // Clearing a name normally stores its default; without a set none is found and the blob stays
    // empty.
    orphan.setValue(QString());
    EXPECT_EQ(orphan.validity(), Validity::Orphan);
    EXPECT_TRUE(orphan.blobValue().isEmpty());
    EXPECT_TRUE(Kivo::defaultNameBlob(&orphan).isEmpty());
    orphan.setValue(QByteArray("Stored") + marker);
    EXPECT_EQ(orphan.blobValue(), QByteArray("Stored") + marker);
    // With no set to supply a default, the placeholder still shows the stored text before the
    // marker.
    EXPECT_EQ(text(orphan, ParameterPropertyRole::PlaceHolderValue), QStringLiteral("Stored"));
    EXPECT_EQ(orphan.validate(nullptr), Validity::Orphan);
}

TEST(Blob, ValueThatIsNoBytesLeavesTheBlobButSetsTheValidity)
{
    // This local hides the helper function text() for the rest of the test.
    BlobInSet text(0x800002);
    text.blob->setValue(QByteArray("abc"));
    // Created after "abc" is stored, so it records nothing but the refused number.
    ChangeSpy spy(*text.blob);
    text.blob->setValue(QVariant::fromValue(Kivo::ScalarValue::fromRaw(3)));
    EXPECT_EQ(text.blob->blobValue(), QByteArray("abc"));
    EXPECT_TRUE(text.blob->isValid());
    EXPECT_FALSE(spy.anyHas(ParameterPropertyRole::ValueRevision));

    // An empty array is a value; a null one is not.
    text.blob->setValue(QByteArray(""));
    EXPECT_TRUE(text.blob->blobValue().isEmpty());
    EXPECT_FALSE(text.blob->blobValue().isNull());
    text.blob->setValue(QByteArray("abc"));
    // For this kind a null array is ignored, whereas for a name it stands for clearing and keeps
    // or restores the default.
    text.blob->setValue(QByteArray());
    EXPECT_EQ(text.blob->blobValue(), QByteArray("abc"));
}

TEST(Blob, ShownValueByKind)
{
    BlobInSet freeText(0x800002);
    freeText.blob->setValue(QByteArray(60, 'f'));
    EXPECT_EQ(freeText.blob->blobValue().size(), 60); // stored whole, shown cut
    EXPECT_EQ(text(*freeText.blob, ParameterPropertyRole::DisplayValue), QString(56, QLatin1Char('f')));
    // An invalid variant, not an empty text: this kind has no default name to offer.
    EXPECT_FALSE(freeText.blob->property(ParameterPropertyRole::PlaceHolderValue).isValid());

    BlobInSet rules(0x800008);
    // Rules are shown as upper-case hex without separators. The explicit length keeps the leading
    // zero byte.
    rules.blob->setValue(QByteArray("\x00\xab\x10", 3));
    EXPECT_EQ(text(*rules.blob, ParameterPropertyRole::DisplayValue), QStringLiteral("00AB10"));

    BlobInSet stamp(0xC00000);
    // Four zero bytes are shown as the text for an unknown time, not as a date.
    stamp.blob->setValue(QByteArray(4, '\0'));
    EXPECT_EQ(text(*stamp.blob, ParameterPropertyRole::DisplayValue), QStringLiteral("gui.general.unknown"));

    BlobInSet namedText(0x800001);
    // The marker hides the text here too, although this kind does not rewrite its bytes as names
    // do.
    namedText.blob->setValue(QByteArray("Chair") + marker);
    EXPECT_EQ(text(*namedText.blob, ParameterPropertyRole::DisplayValue), QString());
    EXPECT_EQ(namedText.blob->blobValue(), QByteArray("Chair") + marker); // not normalised

    BlobInSet other(0x800009);
    other.blob->setValue(QByteArray("zz"));
    EXPECT_FALSE(other.blob->property(ParameterPropertyRole::DisplayValue).isValid());
}

TEST(Blob, DebugTexts)
{
    BlobInSet rules(0x800008, 1);
    rules.blob->setValue(QByteArray("\x01", 1));
    // 8388616 is 0x800008 in decimal, after the prefix 1. The trailing star marks a value not yet
    // written and goes away with markWritten().
    EXPECT_EQ(rules.blob->debugString(), QStringLiteral("D 1:8388616, \"Rules\": 01 (Valid)*"));
    rules.blob->markWritten();
    EXPECT_EQ(rules.blob->debugString(), QStringLiteral("D 1:8388616, \"Rules\": 01 (Valid)"));
    EXPECT_EQ(rules.blob->debugInfo(), QStringLiteral("Manually editable blob parameters can contain any text"));
    Parameter_Blob fresh(std::make_shared<Kivo::Store::MetaParameter>(nullptr, sampleDefinition(0x800008)));
    fresh.setPrefix(1);
    // A blob that was not given a value ends in "(0)" instead of a validity name.
    EXPECT_TRUE(fresh.debugString().endsWith(QStringLiteral("(0)")));
}
