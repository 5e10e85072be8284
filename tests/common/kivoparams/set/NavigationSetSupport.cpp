#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <algorithm>
#include <stdexcept>

namespace KivoTest {

namespace {

KivoComms::Blobs::NapiTableData tableFor(Navigation navigation, const std::vector<KivoComms::Blobs::NapiData>& napis)
{
    KivoComms::Blobs::NapiVector vector;
    for (const auto& [name, version] : std::initializer_list<std::pair<uint32_t, uint8_t>>{
             {1, 3}, {5, 3}, {7, 6}, {8, 1}, {9, 1}, {13, 1}, {14, 1}, {15, 1}, {19, 2}, {27, 2}, {29, 1}, {31, 1}})
        vector.push_back({KivoComms::Blobs::NapiName(name), version});
    if (navigation == Navigation::Flexible)
        vector.push_back({KivoComms::Blobs::NapiName(11), 3});
    else if (navigation == Navigation::Constrained)
        vector.push_back({KivoComms::Blobs::NapiName(11), 2});
    for (const KivoComms::Blobs::NapiData& napi : napis) {
        const auto same = std::find_if(vector.begin(), vector.end(),
                                       [&napi](const KivoComms::Blobs::NapiData& n) { return n.name == napi.name; });
        if (same != vector.end())
            *same = napi;
        else
            vector.push_back(napi);
    }
    return tableOf({vector});
}

} // namespace

Kivo::UserProfileTable::Function functionOf(uint8_t id, int32_t purpose, uint8_t prefix, uint8_t flags)
{
    Kivo::UserProfileTable::Function function;
    function.id = id;
    function.purpose = uint8_t(purpose);
    function.prefix = prefix;
    function.flags = flags;
    return function;
}

NavigationSet::NavigationSet(std::vector<Kivo::UserProfileTable::Profile> profiles, Navigation navigation,
                             const std::vector<KivoComms::Blobs::NapiData>& extraNapis)
{
    sampleQdx();
    const KivoComms::Blobs::NapiTableData napis = tableFor(navigation, extraNapis);
    set = Kivo::ParameterSet::create(napis);
    if (!set)
        throw std::runtime_error("the sample has no metadata for the navigation set");
    int prefixes = 1;
    for (const Kivo::UserProfileTable::Profile& profile : profiles)
        for (const Kivo::UserProfileTable::Function& function : profile.functions)
            prefixes = std::max(prefixes, int(function.prefix));
    ChairValueOptions options;
    options.functions = prefixes;
    const ChairValues values = generateChairValues(napis, options);
    {
        const Util::UniqueUpdater finaliser = set->uniqueFinaliser();
        for (const Kivo::ScalarParameterValue& value : values.scalars)
            set->addParameterById(value.pid);
        for (const Kivo::BlobParameterValue& value : values.blobs)
            set->addParameterById(value.pid);
        for (const Kivo::ScalarParameterValue& value : values.scalars)
            if (const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(value.pid))
                parameter->setWordValue(Kivo::ScalarValue::fromRaw(value.value));
        for (const Kivo::BlobParameterValue& value : values.blobs)
            if (const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(value.pid))
                parameter->setBlobValue(QByteArray(reinterpret_cast<const char*>(value.value.data()),
                                                   int(value.value.size())));
        const QByteArray tableBytes = Kivo::UserProfileTable(profiles).toBytes();
        if (const std::shared_ptr<Kivo::Parameter> blob = set->findParameter(Kivo::PId(0x80002A, 1, false)))
            blob->setBlobValue(tableBytes);
        if (!table().fromBytes(tableBytes))
            throw std::runtime_error("the navigation set's table does not decode");
        set->buildTree(true);
    }
    set->markAllSaved();
}

uint NavigationSet::profileUid(uint8_t id) const
{
    const std::shared_ptr<Kivo::TreeSource> tree = set->treeSource();
    const Kivo::TreeNodeSource* node = tree && tree->root() ? Kivo::TreeSource::findNode(tree->root(), 0, id) : nullptr;
    return node ? node->uid() : 0;
}

uint NavigationSet::functionUid(uint8_t id) const
{
    const std::shared_ptr<Kivo::TreeSource> tree = set->treeSource();
    const Kivo::TreeNodeSource* node = tree && tree->root() ? Kivo::TreeSource::findNode(tree->root(), 1, id) : nullptr;
    return node ? node->uid() : 0;
}

std::vector<Kivo::UserProfileTable::Profile> NavigationSet::profilesFromBlob() const
{
    Kivo::UserProfileTable decoded;
    const std::shared_ptr<Kivo::Parameter> blob = set->findParameter(Kivo::PId(0x80002A, 1, false));
    if (!blob || !decoded.fromBytes(blob->blobValue()))
        return {};
    return decoded.profiles();
}

} // namespace KivoTest
