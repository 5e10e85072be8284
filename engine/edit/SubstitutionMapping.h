#pragma once

#include <QHash>
#include <QPair>
#include <QString>

#include <functional>

class QTextStream;

// The texts of one language by the texts they replace: (source text, page
// context id) -> target text, context 0 standing for "any context". Filled
// from language tables, a comma-separated file with a header of column
// names, the source text in column 1, an optional "context" column and one
// column per language, its cells in the dialect the engine writes the
// texts for translation in (quoted, formula-guarded); each load adds to
// what earlier loads left, also when it stops at a fault.
//
// Thread affinity: none of its own; the engine keeps it on its thread.
class SubstitutionMapping
{
public:
    // The largest table a load takes: a language has some thousand texts,
    // and what is larger is refused before it is read.
    static constexpr qint64 MaxTableBytes = 16 * 1024 * 1024;

    // Where a load reports: the console gets what the user reads, the log
    // its debug lines. Either may be empty.
    struct Sinks
    {
        std::function<void(const QString&)> console;
        std::function<void(const QString&)> log;
    };
    // The context id of a context column's text.
    using ContextOf = std::function<int(const QString& name)>;

    // Reads the table to its end; false at the first fault (bad or repeated
    // column names, no target column, a row of the wrong width, an empty
    // value, a source text already mapped in its context). The target column
    // is matched in any letter case.
    bool load(QTextStream& in, const QString& targetColumnName, bool verbose, const ContextOf& contextOf,
              const Sinks& sinks);

    // The target text of (text, context), null when there is none.
    const QString* find(const QString& text, int context) const;
    void insert(const QString& text, int context, const QString& target);
    int size() const { return m_targets.size(); }
    bool isEmpty() const { return m_targets.isEmpty(); }

private:
    QHash<QPair<QString, int>, QString> m_targets;
};
