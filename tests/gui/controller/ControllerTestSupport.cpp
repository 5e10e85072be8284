/*
 * Builds rule terms and enum items as test data, and puts the sample chair's program into a system
 * that becomes a document of the fixture's engine. A controller can be bound only after SetUp,
 * since it finds the document by that system's handle. The access level is shared by the whole
 * process, so TearDown clears what SetUp set.
 */
#include "tests/gui/controller/ControllerTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>

namespace ControllerTest {

Kivo::ControlIO::RuleTerm term(const std::vector<QStringList>& lists, const std::vector<int>& indexes)
{
    Kivo::ControlIO::RuleTerm t;
    // Both arrays keep the same order, so position i picks a list and its current index.
    Kivo::ControlIO::RuleTermList* targets[] = {&t.conditionSelectionList1, &t.conditionSelectionList2,
                                                &t.outputSelectionList1, &t.outputSelectionList2,
                                                &t.outputSelectionList3};
    int32_t* currents[] = {&t.conditionSelectionList1CurrentIndex, &t.conditionSelectionList2CurrentIndex,
                           &t.outputSelectionList1CurrentIndex, &t.outputSelectionList2CurrentIndex,
                           &t.outputSelectionList3CurrentIndex};
    // Missing lists stay empty and missing indexes become -1: indexes {0, 2} give 0, 2, -1, -1,
    // -1. Entry ids restart at 1 in each list.
    for (size_t i = 0; i < 5; ++i) {
        int id = 1;
        if (i < lists.size())
            for (const QString& text : lists[i])
                targets[i]->push_back({id++, text, 0, 0, 0, std::nullopt});
        *currents[i] = i < indexes.size() ? indexes[i] : -1;
    }
    return t;
}

QVariant termsValue(const std::vector<Kivo::ControlIO::RuleTerm>& terms)
{
    return QVariant::fromValue(terms);
}

Kivo::EnumItem item(uint32_t value, const QString& label, const QString& section)
{
    Kivo::EnumItem i;
    i.value = value;
    i.label = label;
    i.sectionName = section;
    return i;
}

QVariant itemsValue(const Kivo::EnumItems& items)
{
    return QVariant::fromValue(items);
}

void deliver()
{
    // Several rounds, so that what one round queues can still be delivered by the next.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void SampleProgramFixture::SetUp()
{
    KivoTest::sampleQdx();
    AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_HVREngineering);
    bool ok = false;
    set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions(), nullptr, &ok);
    ASSERT_TRUE(set && ok);
    system = Kivo::System::create();
    system->setParameterSet(set);
    engine.addDocument(system);
}

void SampleProgramFixture::TearDown()
{
    AccessLevels::instance()->clearKeyAccessLevel();
}

void SampleProgramFixture::bind(ParameterModelController& controller)
{
    controller.set_kivoEngine(&engine);
    controller.set_handle(int(system->handle()));
    // Served last, once engine and handle are both set.
    deliver();
}

} // namespace ControllerTest
