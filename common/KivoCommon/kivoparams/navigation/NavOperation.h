#pragma once

#include "KivoCommon/kivoparams/navigation/NavOperationData.h"
#include "KivoCommon/kivoparams/navigation/Purpose.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"

#include <cstdint>

namespace Kivo {

enum class NavEntityType : int { Profile = 0, Function = 1 };
enum class NavOperationType : int { Add = 0, Duplicate = 1, Move = 2, Delete = 3, DuplicateFromTemplate = 4 };

// The seven navigation edits, one per (entity, operation): their arguments,
// the data their execution takes, and how a manager checks and executes
// them. Both managers offer the same check and execution names.
template<NavEntityType Entity, NavOperationType Operation>
struct NavOperation;

template<>
struct NavOperation<NavEntityType::Profile, NavOperationType::Add>
{
    static constexpr NavEntityType entity = NavEntityType::Profile;
    static constexpr NavOperationType operation = NavOperationType::Add;
    struct Arguments
    {
        uint8_t newId = 0;
        UserProfileTable::ProfilePosition position;
    };
    using Data = NoNavData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesAddProfile(a.newId, a.position);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data&)
    {
        manager.executeAddProfile(a.newId, a.position);
    }
};

template<>
struct NavOperation<NavEntityType::Profile, NavOperationType::Delete>
{
    static constexpr NavEntityType entity = NavEntityType::Profile;
    static constexpr NavOperationType operation = NavOperationType::Delete;
    struct Arguments
    {
        uint8_t id = 0;
    };
    using Data = NoNavData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesDeleteProfile(a.id);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data&)
    {
        manager.executeDeleteProfile(a.id);
    }
};

template<>
struct NavOperation<NavEntityType::Function, NavOperationType::Add>
{
    static constexpr NavEntityType entity = NavEntityType::Function;
    static constexpr NavOperationType operation = NavOperationType::Add;
    struct Arguments
    {
        uint8_t newId = 0;
        UserProfileTable::FunctionPosition position;
        Purpose purpose = Enums::Purpose_Drive;
    };
    using Data = AddFunctionData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesAddFunction(a.newId, a.position, a.purpose);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data& data)
    {
        manager.executeAddFunction(a.newId, a.position, a.purpose, data);
    }
};

template<>
struct NavOperation<NavEntityType::Function, NavOperationType::Duplicate>
{
    static constexpr NavEntityType entity = NavEntityType::Function;
    static constexpr NavOperationType operation = NavOperationType::Duplicate;
    struct Arguments
    {
        uint8_t sourceId = 0;
        uint8_t newId = 0;
    };
    using Data = NoNavData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesDuplicateFunction(a.sourceId, a.newId);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data&)
    {
        manager.executeDuplicateFunction(a.sourceId, a.newId);
    }
};

template<>
struct NavOperation<NavEntityType::Function, NavOperationType::Move>
{
    static constexpr NavEntityType entity = NavEntityType::Function;
    static constexpr NavOperationType operation = NavOperationType::Move;
    struct Arguments
    {
        uint8_t functionId = 0;
        UserProfileTable::FunctionPosition position;
    };
    using Data = NoNavData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesMoveFunction(a.functionId, a.position);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data&)
    {
        manager.executeMoveFunction(a.functionId, a.position);
    }
};

template<>
struct NavOperation<NavEntityType::Function, NavOperationType::Delete>
{
    static constexpr NavEntityType entity = NavEntityType::Function;
    static constexpr NavOperationType operation = NavOperationType::Delete;
    struct Arguments
    {
        uint8_t id = 0;
    };
    using Data = NoNavData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesDeleteFunction(a.id);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data&)
    {
        manager.executeDeleteFunction(a.id);
    }
};

template<>
struct NavOperation<NavEntityType::Function, NavOperationType::DuplicateFromTemplate>
{
    static constexpr NavEntityType entity = NavEntityType::Function;
    static constexpr NavOperationType operation = NavOperationType::DuplicateFromTemplate;
    struct Arguments
    {
        uint8_t newId = 0;
        UserProfileTable::FunctionPosition position;
    };
    using Data = TemplateFunctionData;
    template<typename Manager>
    static uint32_t issues(Manager& manager, const Arguments& a)
    {
        return manager.issuesDuplicationFromTemplate(a.newId, a.position);
    }
    template<typename Manager>
    static void execute(Manager& manager, const Arguments& a, const Data& data)
    {
        manager.executeDuplicationFromTemplate(a.newId, a.position, data);
    }
};

using AddProfileOperation = NavOperation<NavEntityType::Profile, NavOperationType::Add>;
using DeleteProfileOperation = NavOperation<NavEntityType::Profile, NavOperationType::Delete>;
using AddFunctionOperation = NavOperation<NavEntityType::Function, NavOperationType::Add>;
using DuplicateFunctionOperation = NavOperation<NavEntityType::Function, NavOperationType::Duplicate>;
using MoveFunctionOperation = NavOperation<NavEntityType::Function, NavOperationType::Move>;
using DeleteFunctionOperation = NavOperation<NavEntityType::Function, NavOperationType::Delete>;
using TemplateFunctionOperation = NavOperation<NavEntityType::Function, NavOperationType::DuplicateFromTemplate>;

} // namespace Kivo
