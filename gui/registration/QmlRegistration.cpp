#include "gui/registration/QmlRegistration.h"

#include "gui/bundle/CreateBundleModel.h"
#include "gui/bundle/ViewBundleModel.h"
#include "gui/chairconfig/ChairConfigData.h"
#include "gui/controller/ParameterModelController.h"
#include "gui/devices/DeviceData.h"
#include "gui/diagnostics/DiagnosticsData.h"
#include "gui/docwindow/DocumentPageChooser.h"
#include "gui/docwindow/NavigationSelection.h"
#include "gui/docwindow/ToolbarIssueTexts.h"
#include "gui/home/HomeScreenData.h"
#include "gui/home/MenuTabsData.h"
#include "gui/language/SupportedLanguageModel.h"
#include "gui/livediag/LDChartScroller.h"
#include "gui/livediag/LiveDiagnosticsModel.h"
#include "gui/logs/LogsWindowData.h"
#include "gui/mainwindow/BenchmarkFigures.h"
#include "gui/mainwindow/FriendlyNameSequence.h"
#include "gui/mainwindow/TabStripGeometry.h"
#include "gui/mainwindow/ToolbarStateArea.h"
#include "gui/summary/SystemSummaryModel.h"
#include "gui/tuning/ALCTuning.h"
#include "gui/tuning/GyroTuning.h"
#include "gui/tuning/JoystickShaping.h"
#include "gui/tuning/SipAndPuff.h"

#include "engine/core/EngineError.h"
#include "engine/core/KivoEngine.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/system/WriteCompatibility.h"
#include "KivoCommon/update/ProxySettings.h"

#include <QMetaType>
#include <QtQml>

namespace {

// One creatable type: QML knows it by its class name. qmlRegisterType also
// registers the metatypes of T* and QQmlListProperty<T>.
struct TypeRow
{
    const char* name;
    int (*registerType)(const char* uri, int major, int minor, const char* name);
};

template <class T>
int registerOne(const char* uri, int major, int minor, const char* name)
{
    return qmlRegisterType<T>(uri, major, minor, name);
}

template <class T>
constexpr TypeRow row(const char* name)
{
    return TypeRow{name, &registerOne<T>};
}

// The creatable types in registration order. A view model that comes into
// being adds its one row here.
const TypeRow CreatableTypes[] = {
    row<ProxySettings>("ProxySettings"),
    row<GyroTuning>("GyroTuning"),
    row<ALCTuning>("ALCTuning"),
    row<SipAndPuff>("SipAndPuff"),
    row<JoystickShaping>("JoystickShaping"),
    // Main window, toolbar and tabs.
    row<ToolbarStateArea>("ToolbarStateArea"),
    row<FriendlyNameSequence>("FriendlyNameSequence"),
    row<TabStripGeometry>("TabStripGeometry"),
    row<BenchmarkFigures>("BenchmarkFigures"),
    // Languages.
    row<SupportedLanguageModel>("SupportedLanguageModel"),
    // Diagnostics page and log window.
    row<DiagnosticsData>("DiagnosticsData"),
    row<LogsWindowData>("LogsWindowData"),
    // The parameter views.
    row<ParameterModelController>("ParameterModelController"),
    row<DocumentPageChooser>("DocumentPageChooser"),
    row<ToolbarIssueTexts>("ToolbarIssueTexts"),
    row<NavigationSelection>("NavigationSelection"),
    // Bundles, system summary and chair configurations.
    row<CreateBundleModel>("CreateBundleModel"),
    row<ViewBundleModel>("ViewBundleModel"),
    row<SystemSummaryModel>("SystemSummaryModel"),
    row<ChairConfigData>("ChairConfigData"),
    // Live diagnostics.
    row<LiveDiagnosticsModel>("LiveDiagnosticsModel"),
    row<LDActuatorChannelModel>("LDActuatorChannelModel"),
    row<LDControlInputModel>("LDControlInputModel"),
    row<LDSimpleMeasurementModel>("LDSimpleMeasurementModel"),
    row<LDChartScroller>("LDChartScroller"),
    // Device list, home page, document title.
    row<DeviceData>("DeviceData"),
    row<HomeScreenData>("HomeScreenData"),
    row<MenuTabsData>("MenuTabsData"),
};

} // namespace

namespace QmlRegistration {

void registerQmlTypes()
{
    for (const TypeRow& type : CreatableTypes)
        type.registerType(TypesModule, Major, Minor, type.name);
    // The data types' kivoEngine property: QML finds the pointer type by
    // this name when it assigns the engine (or null).
    qRegisterMetaType<KivoEngine*>("KivoEngine*");
}

void registerEnumHolders()
{
    qRegisterMetaType<Enums::MetaProfileId>("MetaProfileId");
    qRegisterMetaType<CommonDefs::DeviceStatus>("DeviceStatus");
    qRegisterMetaType<CommonDefs::ParamDisplayType>("ParamDisplayType");
    // The tree node kinds continue the display kinds' numbering in one type.
    qRegisterMetaType<CommonDefs::TreeNodeDisplayType>("TreeNodeDisplayType");
    qRegisterMetaType<CommonDefs::ConnectionState>("ConnectionState");
    qRegisterMetaType<CommonDefs::SystemKind>("SystemKind");

    const QString noReason;
    qmlRegisterUncreatableType<Enums>("hvr.Enums", Major, Minor, "Enums", noReason);
    qmlRegisterUncreatableType<CommonDefs>("hvr.CommonDefs", Major, Minor, "CommonDefs", noReason);
    qRegisterMetaType<EngineError::Type>("EngineErrorType");
    // The error and compatibility holders are gadgets: only their meta-objects go to QML.
    qmlRegisterUncreatableMetaObject(EngineError::staticMetaObject, "hvr.EngineError", Major, Minor, "EngineError",
                                     noReason);
    qmlRegisterUncreatableMetaObject(Kivo::WriteCompatibility::staticMetaObject, "hvr.Kivo.WriteCompatibility", Major,
                                     Minor, "WriteCompatibility", noReason);
    qmlRegisterUncreatableMetaObject(EngineError::staticMetaObject, "hvr.Kivo.EngineError", Major, Minor,
                                     "EngineError", noReason);
}

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerQmlTypes();
    registerEnumHolders();
}

} // namespace QmlRegistration
