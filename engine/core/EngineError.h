/*
 * Gives failures fixed numbers that the engine stores in a task, QML compares by name and
 * engineErrorText turns into a message. A second enumeration serves as the error data that goes
 * with the tuning failures and picks the wording there. Both are registered with Qt's meta-object
 * system.
 */
#pragma once

#include <QObject>

// The engine's error codes, as they travel in taskFinished and are compared
// by QML ("EngineError.OperationCancelled"). Never renumber; 18 and 19 are
// not assigned. The class only declares and is never instantiated.
class EngineError
{
    // Provides a meta-object without deriving from QObject; the Q_ENUM lines below depend on it.
    Q_GADGET

public:
    enum Type {
        // The numbers are written out so that inserting a line cannot shift the others. A new code
        // also needs an entry in the table of EngineErrorText.cpp, or the user sees the generic
        // text.
        None = 0,
        Unknown = 1,
        SilentAbort = 2,
        FileAlreadyOpen = 3,
        ConnectFailedBluetoothInterface = 4,
        ProgrammingLock = 5,
        MissingFirmwareNoRecovery = 6,
        MissingFirmware = 7,
        ConnectFailed = 8,
        FailedToPair = 9,
        FailedToUnPair = 10,
        GenericCommsError = 11,
        GenericOperationError = 12,
        BluetoothSearchFailed = 13,
        FileDoesNotExist = 14,
        FileOpenFailed = 15,
        FileIsIncompatible = 16,
        FileSaveFailed = 17,
        FUGFailed = 20,
        OperationCancelled = 21,
        ConnectedStoreIsIncompatible = 22,
        WriteFailedNotConnected = 23,
        WriteFailedNotCompatible = 24,
        WriteFailedInvalid = 25,
        WriteFailedInvalidInDestination = 26,
        WriteFailedKSKTooOld = 27,
        WriteFailedNoParameters = 28,
        ReadFailedDecodeError = 29,
        ReadFailedParameterError = 30,
        ReadFailedEmptyStore = 31,
        ReadFailedKSKTooOld = 32,
        ReadFailedNotConnected = 33,
        ChairConfigsNotSupported = 34,
        ChairConfigOperationFailed = 35,
        ChairTuningNotSupported = 36,
        ChairTuningSupportedDisabled = 37,
        GyroTuningFailedToSetResults = 38,
        ChairTuningDisabled = 39,
        ChairTuningCannotStart = 40,
        GyroNotConnected = 41,
        GyroNotInLiveUpdateMode = 42,
        BundleFailedNotCompatible = 43,
        BundleFailedInvalidInDestination = 44,
        BundleFailedWorkDone = 45,
        NoWriteVersion = 46,
        SipAndPuffNotConnected = 47,
        SipAndPuffNotInLiveUpdateMode = 48,
        ConnectionLost = 49,
        PowerLost = 50,
        JoystickShapingNotInLiveUpdateMode = 51,
        StoreOverflow = 52,
        OversizedConfig = 53,
        NotUniqueFirmware = 54,
    };
    // Has to come after the enumeration it registers.
    Q_ENUM(Type)

    // The error data of every tuning failure: the procedure that failed.
    enum TuningType {
        // Zero is also what QVariant::toInt gives for missing data.
        ALCTuning = 0,
        GyroTuning = 1,
        SipAndPuffTuning = 2,
        JoystickShapingTuning = 3,
    };
    Q_ENUM(TuningType)
};
