#pragma once

#include "KivoCommon/NapiTableData.h"

#include <QString>

namespace Kivo {
class ParameterSet;
class System;
} // namespace Kivo

// One conversion of a chair program from older market releases to a newer
// one: the checks that tell whether a system can take it, the question put
// to the user, and the edit of the parameter set.
//
// The checks only read and never throw to refuse; performMigration runs on
// the engine thread, for a set whose checks passed, with the set's migrating
// flag raised. Objects hold nothing but their target and are immutable, so
// any thread may use them.
class Migration
{
public:
    virtual ~Migration();

    virtual bool napiTableIsMigratable(const KivoComms::Blobs::NapiTableData& table) const = 0;
    virtual bool parameterSetIsMigratable(const Kivo::ParameterSet& set) const;
    virtual bool remoteSystemIsMigratable(const Kivo::System& system) const = 0;
    // The target is not later than the release maximum.
    virtual bool isWithinVersion(const QString& maximum) const;
    // The question put to the user, naming the target.
    virtual QString confirmationMessage() const;
    virtual void performMigration(Kivo::ParameterSet& set) const = 0;
    virtual QString targetVersion() const;

protected:
    Migration() = default;
    explicit Migration(QString target)
        : m_target(std::move(target))
    {
    }
    Migration(const Migration&) = default;
    Migration& operator=(const Migration&) = default;

    QString m_target;
};
