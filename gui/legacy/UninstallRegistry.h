#pragma once

#include <QString>

// Where the earlier products' uninstallers are recorded: the machine-wide
// uninstall entry "{<product code>}_is1". Only the machine's own part is
// read (HKEY_LOCAL_MACHINE, in the 64-bit view and then the 32-bit one),
// never the user's, which anyone could write to make an administrator run
// their program.
//
// Thread affinity: any thread.
class UninstallRegistry
{
public:
    struct Entry
    {
        QString displayName;
        // A complete command line; empty: the product is not installed.
        QString quietUninstallString;
    };

    virtual ~UninstallRegistry() = default;
    virtual Entry entry(const QString& productCode) const = 0;

    // The entry's key for a product code (a GUID without braces).
    static QString entryKey(const QString& productCode);
};

// The native settings (the Windows registry) behind UninstallRegistry;
// elsewhere every entry is empty.
class NativeUninstallRegistry : public UninstallRegistry
{
public:
    Entry entry(const QString& productCode) const override;
};
