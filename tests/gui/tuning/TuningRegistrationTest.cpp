// The four tuning types are creatable from "KivoQmlTypes" 1.0 under their
// class names, with their enumerations by name.
#include "gui/registration/QmlRegistration.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

// Each case is spliced into a one-object QML document, so the QML engine itself resolves the type
// and enumeration names.
TEST(TuningRegistration, EachTypeIsCreatableWithItsEnumsByName)
{
    // Has to come before any component is built: without the registration the import cannot be
    // resolved and create() returns null.
    QmlRegistration::registerAll();
    const struct
    {
        const char* type;
        // A QML expression, not a string; the plain "0" reads no enumeration.
        const char* enumValue; // read back as the property "value"
        int expected;
    } cases[] = {
        {"ALCTuning", "ALCTuning.CommonIssue", 3},
        {"GyroTuning", "GyroTuning.ProcessNotInCalibrationMode", 0},
        {"JoystickShaping", "JoystickShaping.MinValueRole", 263},
        {"SipAndPuff", "0", 0},
    };
    QQmlEngine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQml 2.15\nimport KivoQmlTypes 1.0\n%1 { property int value: %2 }")
                              .arg(QLatin1String(c.type), QLatin1String(c.enumValue))
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        // The added property gives the object a meta-object of its own, so the class is looked for
        // along its ancestry.
        EXPECT_TRUE(object->inherits(c.type));
        EXPECT_EQ(object->property("value").toInt(), c.expected);
    }
}
