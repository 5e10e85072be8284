#pragma once

// The controller over a scripted tree, the sample chair's program as a
// document of an engine that never starts, and small builders of rule terms
// and enum items, for the controller tests.
#include "gui/controller/ParameterModelController.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/rules/RuleTerm.h"
#include "KivoCommon/qdx/EnumItem.h"
#include "tests/gui/FakeTreeSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace ControllerTest {

using UID = Kivo::TreeNodeSource::UID;
using Role = Kivo::ParameterPropertyRole;

// A controller whose mirror follows the given tree source instead of its
// system's, and whose engine answers the live-diagnostics question as told.
class ScriptedController : public ParameterModelController
{
public:
    std::shared_ptr<Kivo::TreeSource> source;
    bool liveSession = false;

protected:
    std::shared_ptr<Kivo::TreeSource> currentTreeSource() const override
    {
        return source ? source : ParameterModelController::currentTreeSource();
    }
    bool liveDiagnosticsSessionActive() const override { return liveSession; }
};

// A term with one entry list per Enums::RuleCellList: texts and the current
// index of each (-1: the list takes no part).
Kivo::ControlIO::RuleTerm term(const std::vector<QStringList>& lists, const std::vector<int>& indexes);
QVariant termsValue(const std::vector<Kivo::ControlIO::RuleTerm>& terms);
Kivo::EnumItem item(uint32_t value, const QString& label, const QString& section = QString());
QVariant itemsValue(const Kivo::EnumItems& items);

// The sample chair's program (a flexible-navigation program of the 7.2
// release) as the only document of an engine that never starts; the user at
// the HVR engineering level.
class SampleProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Binds the controller to the document and lets the mirror take its root.
    void bind(ParameterModelController& controller);

    KivoEngine engine;
    std::shared_ptr<Kivo::System> system;
    std::shared_ptr<Kivo::ParameterSet> set;
};

// Lets the queued root requests and deliveries run.
void deliver();

} // namespace ControllerTest
