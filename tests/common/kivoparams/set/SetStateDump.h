/*
 * Walks a parameter set once and writes it as text in a fixed order: set state, modified and
 * invalid lists, parameters, dependencies, then the tree. The private constructor does the whole
 * walk, and of() hands out the finished text. Tree nodes are numbered before anything is written,
 * because parameter lines already refer to nodes by number. Lists are printed in the order the set
 * gives them, so a changed order shows as a difference, while cached properties are sorted by
 * role.
 */
#pragma once

// Everything a caller can observe of a parameter set, as text: its state,
// every parameter's values, validity, status and cached properties (enum
// parameters with their three item lists), the dependencies and the tree.
// Two sets that hold the same program in the same way give the same text,
// so a change that must not change results can be checked by comparing
// dumps taken before and after it. Tree node UIDs come from a process-wide
// counter: they are written as their position in a depth-first walk.
//
// Header only, so the benchmarks can use it without the test library.
// Thread affinity: the set's thread.

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/EnumItem.h"

#include <QDebug>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace KivoTest {

class SetStateDump
{
public:
    // The dump object lives just for this call; the caller gets a copy of its text and keeps no
    // tie to the set.
    static QString of(const Kivo::ParameterSet& set)
    {
        SetStateDump dump(set);
        return dump.m_text;
    }

private:
    explicit SetStateDump(const Kivo::ParameterSet& set)
        : m_out(&m_text)
    {
        const std::shared_ptr<Kivo::TreeSource> tree = set.treeSource();
        // A set may have no tree, or a tree without a root. The numbers then stay empty, the tree
        // section is left out, and a non-zero UID prints as "outside".
        if (tree && tree->root())
            numberNodes(tree->root());
        m_out << "state " << set.state() << " populated " << set.isPopulated() << " scrubbed "
              << set.rulesScrubbed() << '\n';
        m_out << "napi table " << set.napiTableBytes().toHex() << '\n';
        m_out << "modified";
        for (const auto& parameter : set.modifiedParameters().inOrder())
            m_out << ' ' << pidText(parameter->pid());
        m_out << "\ninvalid";
        for (const auto& parameter : set.invalidParameters().inOrder())
            m_out << ' ' << pidText(parameter->pid());
        m_out << '\n';
        for (const auto& parameter : set.parameters())
            writeParameter(*parameter);
        for (const Kivo::DependencyList::Entry& entry : set.dependencies().entries()) {
            m_out << "depends " << pidText(entry.source) << " <-";
            for (Kivo::PId dependent : entry.dependents)
                m_out << ' ' << pidText(dependent);
            m_out << '\n';
        }
        if (tree && tree->root()) {
            writeNode(*tree->root(), 0);
            for (const Kivo::TreeSource::Dependency& dependency : tree->dependencies()) {
                m_out << "tree depends " << nodeNumber(dependency.watched) << " <-";
                for (Kivo::TreeNodeSource::UID dependant : dependency.dependants)
                    m_out << ' ' << nodeNumber(dependant);
                m_out << '\n';
            }
        }
        // Whatever the stream still holds must be in m_text before of() copies it.
        m_out.flush();
    }

    // Hexadecimal without padding, plus a "v" for virtual ids: 0x1f4 gives "1f4" or "1f4v". As v
    // is no hex digit, the two forms cannot be confused.
    static QString pidText(Kivo::PId id)
    {
        return QStringLiteral("%1%2").arg(id.fullId(), 0, 16).arg(id.isVirtual() ? QStringLiteral("v") : QString());
    }

    void numberNodes(const Kivo::TreeNodeSource* node)
    {
        // The size is taken before the insertion, so the root gets 0, its first child 1, that
        // child's first child 2, and so on. emplace leaves the number of a UID that is already
        // present as it is.
        m_nodeNumbers.emplace(node->uid(), int(m_nodeNumbers.size()));
        for (const auto& child : node->children())
            numberNodes(child.get());
    }

    // Raw UIDs must not reach the text, as they differ between equal sets. UID 0 becomes "none"
    // and one that is not in the walked tree "outside".
    QString nodeNumber(unsigned uid) const
    {
        if (uid == 0)
            return QStringLiteral("none");
        const auto it = m_nodeNumbers.find(uid);
        return it == m_nodeNumbers.end() ? QStringLiteral("outside") : QString::number(it->second);
    }

    static QString itemsText(const Kivo::EnumItems& items)
    {
        QString text = QStringLiteral("[");
        for (const Kivo::EnumItem& item : items) {
            // Value 3, access level 1, label On, no icon or section, exemption 0 and NAPI 4 at
            // version 2 give "(3 1 'On' '' '' 0 n4.2)". The quotes keep empty texts visible.
            text += QStringLiteral("(%1 %2 '%3' '%4' '%5' %6")
                        .arg(item.value)
                        .arg(item.accessLevel)
                        .arg(item.label, item.icon, item.sectionName)
                        .arg(item.exemptFromNapiFilter);
            for (const auto& napi : item.napis)
                text += QStringLiteral(" n%1.%2").arg(int(napi.name)).arg(int(napi.version));
            text += QStringLiteral(")");
        }
        return text + QStringLiteral("]");
    }

    QString variantText(Kivo::ParameterPropertyRole role, const QVariant& value) const
    {
        // The role is tested before the type: a node UID is a plain number to QVariant and would
        // otherwise be printed raw.
        if (role == Kivo::ParameterPropertyRole::TreeUID)
            return nodeNumber(value.toUInt());
        if (value.userType() == qMetaTypeId<Kivo::EnumItems>())
            return itemsText(value.value<Kivo::EnumItems>());
        QString text;
        // The temporary QDebug ends with this statement, so its output is complete in text before
        // the return. nospace() keeps it from adding blanks.
        QDebug(&text).nospace() << value;
        return text;
    }

    template<typename Properties>
    void writeProperties(const Properties& properties, const char* indent)
    {
        // Sorting by role number makes the text independent of the iteration order of the
        // container passed in.
        std::map<int, QString> sorted;
        for (const auto& [role, value] : properties)
            sorted.emplace(int(role), variantText(role, value));
        for (const auto& [role, text] : sorted)
            m_out << indent << role << ' ' << text << '\n';
    }

    void writeParameter(const Kivo::Parameter& parameter)
    {
        // Null and empty blobs are kept apart below: a null one prints as "null", an empty one as
        // no digits at all. Current and written values stand side by side, so a pending change
        // shows.
        const QByteArray blob = parameter.blobValue();
        const QByteArray writtenBlob = parameter.writtenBlobValue();
        m_out << "parameter " << pidText(parameter.pid()) << ' ' << parameter.metaObject()->className() << '\n'
              << "  word " << (parameter.wordValue().isNull() ? QStringLiteral("null")
                                                              : QString::number(parameter.wordValue().raw()))
              << " written "
              << (parameter.writtenWordValue().isNull() ? QStringLiteral("null")
                                                         : QString::number(parameter.writtenWordValue().raw()))
              << '\n'
              << "  blob " << (blob.isNull() ? QByteArray("null") : blob.toHex()) << " written "
              << (writtenBlob.isNull() ? QByteArray("null") : writtenBlob.toHex()) << '\n'
              << "  validity " << int(parameter.validity()) << " status "
              << variantText(Kivo::ParameterPropertyRole::ValidationStatus, parameter.validationStatus().toVariant())
              << " dirty " << parameter.isDirty() << " modified " << parameter.isModified() << " node "
              << nodeNumber(parameter.treeUid()) << " limits " << parameter.constraintMinimum() << ' '
              << parameter.constraintMaximum() << " decimals " << parameter.decimals() << '\n';
        // The cast gives null for other kinds of parameter, which then have no item lines.
        if (const auto* enumParameter = qobject_cast<const Kivo::Parameter_Enum*>(&parameter)) {
            m_out << "  all " << itemsText(enumParameter->allItems()) << '\n'
                  << "  supported " << itemsText(enumParameter->supportedItems()) << '\n'
                  << "  selectable " << itemsText(enumParameter->selectableItems()) << '\n';
        }
        writeProperties(parameter.cachedProperties(), "  ");
    }

    // Visits nodes in the same order as numberNodes, so node lines appear as 0, 1, 2 and so on. A
    // node at depth 1 is indented by 2 blanks and its properties by 4.
    void writeNode(const Kivo::TreeNodeSource& node, int depth)
    {
        const std::shared_ptr<Kivo::Parameter> parameter = node.parameter();
        m_out << QString(depth * 2, QLatin1Char(' ')) << "node " << nodeNumber(node.uid()) << ' '
              << (parameter ? pidText(parameter->pid()) : QStringLiteral("-")) << '\n';
        // Held in a variable because writeProperties gets a bare pointer into it.
        const QByteArray indent = QByteArray(depth * 2 + 2, ' ');
        writeProperties(node.dataMap(true).data(), indent.constData());
        for (const auto& child : node.children())
            writeNode(*child, depth + 1);
    }

    // Must stay declared before m_out, which holds a pointer to it: members are built in this
    // order and destroyed in reverse, so the string outlives the stream.
    QString m_text;
    QTextStream m_out;
    std::unordered_map<unsigned, int> m_nodeNumbers;
};

} // namespace KivoTest
