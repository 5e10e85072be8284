// kivo-tool rules: the control-input rules of a blob and the selection trees, through the metadata
// database (without --db the program's copy).
// What each action does and takes is the group's help text (kHelp below).
#include "QdxToolActions.h"

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/rules/RuleTermEdits.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

#include <QMetaEnum>

#include <functional>
#include <vector>

namespace {

using Kivo::VirtualIOSelectionNode;

// The same label serves both steps, fetching the argument and parsing its hex digits, so either
// can name the argument.
QByteArray blobArgument(const QStringList& args, int index, const char* what)
{
    return ToolArgs::hex(ToolArgs::at(args, index, what), what);
}

QString resultText(int result)
{
    // A value without an enum key gives an empty text: valueToKey() returns null for it, and
    // fromLatin1() turns null into an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<KivoQDX::Result>().valueToKey(result));
}

// Reads the rules through the database's rules() table function, so the blob travels inside the
// SQL text as a hex literal.
int list(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray rules = blobArgument(args, 0, "rules hex");
    KivoQDX::Rows rows;
    // Only hex digits reach the text: the bytes are written out again by toHex().
    const int result = qdx.sqlQuery(QStringLiteral("select rule_idx, input_idx, operation, guarded, input, output from "
                                                   "rules(x'%1')")
                                        .arg(QString::fromLatin1(rules.toHex())),
                                    rows, KivoQDX::StepErrors::Fail);
    // Rows handed back before a failing step are still printed; the result's name then follows
    // them and the exit code is 1.
    for (const QVariantHash& row : rows) {
        // The select's rule_idx is read back under the key ruleIdx. A key that doesn't match would
        // print 0 and raise no error, so change both together. Rule 0, input index 1, operation 2,
        // guarded, input 5, output 7 prints as "rule 0 input 1: op 2 not 5 -> 7".
        out << "rule " << row.value(QStringLiteral("ruleIdx")).toInt() << " input "
            << row.value(QStringLiteral("inputIdx")).toInt() << ": op " << row.value(QStringLiteral("operation")).toInt()
            << " " << (row.value(QStringLiteral("guarded")).toBool() ? "not " : "")
            << row.value(QStringLiteral("input")).toInt() << " -> " << row.value(QStringLiteral("output")).toInt()
            << "\n";
    }
    if (result != KivoQDX::OK) {
        out << resultText(result) << "\n";
        return 1;
    }
    return 0;
}

// Output comes before input. Output 7, input 5, condition 3 and one negated condition 9 print as
// the kind followed by "7 <- 5 if 3 not 9".
void printPattern(const KivoQDX::RulePattern& pattern, QTextStream& out)
{
    // A kind without a text still gets a word, so the columns of the line keep their places.
    const QString kind = KivoQdxRules::patternKindText(pattern.kind);
    out << (kind.isEmpty() ? QStringLiteral("unknown") : kind) << " " << pattern.output << " <- " << pattern.input;
    if (pattern.condition)
        out << " if " << *pattern.condition;
    for (uint16_t negated : pattern.negatedConditions)
        out << " not " << negated;
    out << "\n";
}

int patterns(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    // A blob without patterns prints nothing and still exits 0; unlike list, this action has no
    // result code to report.
    for (const KivoQDX::RulePattern& pattern : qdx.rulePatterns(blobArgument(args, 0, "rules hex")))
        printPattern(pattern, out);
    return 0;
}

// Runs the whole table of checks even after one fails, so a single call shows the full picture.
int check(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QByteArray rules = blobArgument(args, 0, "rules hex");
    // A table left out becomes an empty byte array, and the checks that take it still run with
    // that.
    const QByteArray napis = args.size() > 1 ? blobArgument(args, 1, "NAPI table hex") : QByteArray();
    const QByteArray navigation = args.size() > 2 ? blobArgument(args, 2, "user navigation hex") : QByteArray();
    // The lambdas hold references to the three byte arrays above, so they must run before this
    // function returns. The order here is the order of the output lines.
    const std::vector<std::pair<const char*, std::function<KivoQDX::Result()>>> checks = {
        {"valid input ids", [&] { return qdx.runRulesValidationCheck_validInputIds(rules); }},
        {"valid output ids", [&] { return qdx.runRulesValidationCheck_validOutputIds(rules); }},
        {"unique link outputs", [&] { return qdx.runRulesValidationCheck_uniqueLinkOutputs(rules); }},
        {"input guardedness", [&] { return qdx.runRulesValidationCheck_inputGuardedness(rules); }},
        {"logic expressions", [&] { return qdx.runRulesValidationCheck_maxNumberOfLogicExpressions(rules); }},
        {"active virtual inputs", [&] { return qdx.runRulesValidationCheck_maxNumberOfActiveVirtualInputs(rules); }},
        {"active virtual outputs", [&] { return qdx.runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(rules); }},
        {"trees supported by napis",
         [&] { return qdx.runRulesValidationCheck_ruleTreesSupportedByNapis(rules, napis); }},
        {"functions present", [&] { return qdx.runRulesValidationCheck_functionsPresent(rules, navigation); }},
    };
    int failed = 0;
    for (const auto& [name, run] : checks) {
        const KivoQDX::Result result = run();
        // The comparison adds 0 or 1. The sum only decides between the exit codes: one failure or
        // five both give 1.
        failed += result != KivoQDX::OK;
        out << name << ": " << resultText(result) << "\n";
    }
    return failed == 0 ? 0 : 1;
}

// Prints a node before its children, two spaces deeper per level. At depth 2, id 12 named "x" with
// vio 40 and access level 2 gives four spaces and "12 x [40] access 2". Child pointers are
// dereferenced without a test, so they must not be null.
void printTree(const VirtualIOSelectionNode& node, int depth, QTextStream& out)
{
    const auto& data = node.data();
    out << QString(2 * depth, QLatin1Char(' ')) << data.id << " " << data.name;
    // Tests whether a vio is present, not its value, so a vio of 0 would still be printed. An
    // access level of 0 is left out instead.
    if (data.vio)
        out << " [" << *data.vio << "]";
    if (data.accessLevel)
        out << " access " << data.accessLevel;
    out << "\n";
    for (const VirtualIOSelectionNode* child : node.childPointers())
        printTree(*child, depth + 1, out);
}

// Without a table it prints the role's general tree; with one, the tree for the NAPIs of that
// table. The role is checked first, so a wrong role is reported before a bad table.
int tree(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const QString role = ToolArgs::at(args, 0, "role (input or output)");
    if (role != QLatin1String("input") && role != QLatin1String("output"))
        throw ToolUsageError(QStringLiteral("not a role: %1").arg(role));
    const bool input = role == QLatin1String("input");
    if (args.size() < 2) {
        printTree(qdx.getVirtualIOSelectionNodeTree(input ? Kivo::ControlIO::VIDRole_Input
                                                          : Kivo::ControlIO::VIDRole_Output),
                  0, out);
        return 0;
    }
    const std::optional<KivoComms::Blobs::NapiTableData> table =
        KivoComms::Blobs::NapiTableData::decode(blobArgument(args, 1, "NAPI table hex"));
    // The hex digits were readable but the bytes did not decode as a table, so the message quotes
    // the argument as typed.
    if (!table)
        throw ToolUsageError(QStringLiteral("not a NAPI table: %1").arg(args.at(1)));
    // The walk happens within the same statement as the call, so a temporary that the call returns
    // stays alive until the last node is printed.
    printTree(input ? *qdx.inputSelectionTreeForNapis(*table) : *qdx.outputSelectionTreeForNapis(*table), 0, out);
    return 0;
}

// The stored parameters a chair of the set's NAPIs would hold: profiled
// ones at every function prefix of the table, the others at prefix 1.
void addStoredParameters(Kivo::ParameterSet& set)
{
    // Starts at 1, so a profile table without functions still yields every parameter once. The
    // highest prefix of all profiles counts: with functions at 2 and 5, profiled parameters are
    // added at 1 to 5, the gaps included.
    uint8_t prefixes = 1;
    for (const Kivo::UserProfileTable::Profile& profile : set.userNavManager().userProfileTable().profiles())
        for (const Kivo::UserProfileTable::Function& function : profile.functions)
            prefixes = std::max(prefixes, function.prefix);
    // The ids are gathered first and added after the block below has let go of the store, so the
    // set is not changed while its lists are being walked.
    std::vector<Kivo::PId> ids;
    {
        const auto store = set.lockedStore();
        for (const auto& napi : store->napis) {
            // Slots in the NAPI list can be empty, and so can entries of the parameter list below.
            if (!napi)
                continue;
            for (const auto& meta : napi->metaParameters) {
                if (!meta || meta->definition().isVirtual)
                    continue;
                // With prefixes at 3, a profiled parameter gives three ids and any other gives
                // one.
                for (uint8_t prefix = 1; prefix <= (meta->definition().profiled ? prefixes : 1); ++prefix)
                    ids.emplace_back(meta->definition().id, prefix, false);
            }
        }
    }
    // Declared before the loop so that it spans all the additions; it is destroyed when the
    // function returns.
    const Util::UniqueUpdater finaliser = set.uniqueFinaliser();
    for (const Kivo::PId& id : ids)
        set.addParameterById(id);
}

// A set of the NAPI table (argument napiIndex) and the user profile table
// (the next argument) holding every stored parameter of its NAPIs; a
// failure when the table gives no set.
std::shared_ptr<Kivo::ParameterSet> storedParameterSet(const QStringList& args, int napiIndex)
{
    const QByteArray napis = ToolArgs::napiTable(ToolArgs::at(args, napiIndex, "NAPI table hex"));
    const QByteArray userNavigation = blobArgument(args, napiIndex + 1, "user navigation hex");
    // A trial decode into a throwaway table, so that bad navigation bytes are reported as a usage
    // error before a set is built.
    if (!Kivo::UserProfileTable().fromBytes(userNavigation))
        throw ToolUsageError(QStringLiteral("not a user profile table: %1").arg(args.at(napiIndex + 1)));
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::createFromNapiTableBytes(napis);
    // The table's bytes were accepted as an argument but led to no set, so this is a failure and
    // not a usage error.
    if (!set)
        throw ToolFailure(QStringLiteral("no parameter set for that NAPI table"));
    // Must come before addStoredParameters(), which reads the highest prefix from this table. The
    // other way round, it would not see the functions given in the argument.
    if (!set->userNavManager().userProfileTable().fromBytes(userNavigation))
        return nullptr; // decoded above already
    addStoredParameters(*set);
    // Gives this parameter the same bytes the profile table was filled from, so the two agree. It
    // comes after the adding because the parameter can only be found once it is in the set; if it
    // is not there, the step is skipped.
    if (const std::shared_ptr<Kivo::Parameter> table = set->findParameter(Kivo::PId(0x80002A, 1, false)))
        table->setBlobValue(userNavigation);
    return set;
}

const char* issueName(int32_t code)
{
    using Issue = Kivo::Parameter_Blob_CIORules::Issue;
    // The switch runs over a plain integer, so the compiler does not point out a missing
    // enumerator. A new Issue needs its line here or it prints as "unknown", with only the number
    // beside it to tell it apart.
    switch (code) {
    case Issue::InvalidIds: return "invalid ids";
    case Issue::TooManyExpressions: return "too many expressions";
    case Issue::TooManyActiveInputs: return "too many active inputs";
    case Issue::TooManyActiveOutputs: return "too many active outputs";
    case Issue::MissingChannelParameter: return "missing channel parameter";
    case Issue::UnsupportedRuleTree: return "unsupported rule tree";
    case Issue::SharedLink: return "shared link";
    case Issue::UnsupportedGuardedInput: return "unsupported guarded input";
    case Issue::MissingFunction: return "missing function";
    case Issue::InputPortModeMismatch: return "input port mode mismatch";
    case Issue::UnsupportedOutputPortMode: return "unsupported output port mode";
    case Issue::MalformedRules: return "malformed rules";
    default: return "unknown";
    }
}

// Puts the rules into a full parameter set and asks the rules parameter itself, so the findings
// depend on the NAPIs and profiles as well as on the blob. The database argument is unnamed
// because only the common handler signature needs it.
int issues(KivoQDX&, const QStringList& args, QTextStream& out)
{
    const QByteArray rules = blobArgument(args, 0, "rules hex");
    const std::shared_ptr<Kivo::ParameterSet> set = storedParameterSet(args, 1);
    if (!set)
        return 1;
    const Kivo::PId rulesId(0x800008, 1, false);
    // The NAPIs may already have brought this parameter in, so it is added only when missing.
    if (!set->findParameter(rulesId))
        set->addParameterById(rulesId);
    // The cast gives null both when the parameter is absent and when it has another type; the
    // message below covers both cases.
    const auto parameter = std::dynamic_pointer_cast<Kivo::Parameter_Blob_CIORules>(set->findParameter(rulesId));
    if (!parameter) {
        out << "the set has no rules blob\n";
        return 1;
    }
    // The blob has to be set before issues() is called, or the codes would not be about the rules
    // given.
    parameter->setBlobValue(rules);
    const std::vector<int32_t> codes = parameter->issues();
    for (int32_t code : codes)
        out << code << " " << issueName(code) << "\n";
    if (codes.empty())
        out << "no issues\n";
    // Finding issues counts as a failed run, so a script can test the exit code without reading
    // the text.
    return codes.empty() ? 0 : 1;
}

// Takes no rules blob, so the NAPI table is argument 0 here, while issues has it at 1.
int setTrees(KivoQDX&, const QStringList& args, QTextStream& out)
{
    const std::shared_ptr<Kivo::ParameterSet> set = storedParameterSet(args, 0);
    if (!set)
        return 1;
    out << "full\n";
    // Depth 1 indents the root under its heading, which keeps the three trees apart in the output.
    printTree(set->getFullVOSNTreeForParamSet(), 1, out);
    out << "event\n";
    printTree(set->getEventVOSNTreeForParamSet(), 1, out);
    out << "falling edge\n";
    printTree(set->getFallingEdgeEventVOSNTreeForParamSet(), 1, out);
    return 0;
}

// The edit's input, its patterns and the term the edit names.
struct TermEditArguments
{
    // The blob before the edit; replacePatterns() needs it whole, since the patterns below cover
    // one input only.
    QByteArray rules;
    uint16_t input = 0;
    // Serves twice: the edited set is derived from it, and it tells replacePatterns() what to
    // replace.
    Kivo::ControlIO::RulePatternSet patterns;
};

// The shared start of the four term actions. It uses arguments 0 and 1, so each action's own
// arguments begin at index 2.
TermEditArguments termEditArguments(KivoQDX& qdx, const QStringList& args)
{
    TermEditArguments edit;
    edit.rules = blobArgument(args, 0, "rules hex");
    // 0xFFFF is the largest value a uint16_t holds, hence the limit handed over before the cast.
    edit.input = uint16_t(toolNumber(args, 1, "input", 0xFFFF));
    edit.patterns = Kivo::ControlIO::patternsOfInput(qdx, edit.rules, edit.input);
    return edit;
}

// Terms count from 0: an input with three patterns takes 0 to 2, and 3 gives "no term 3: the input
// has 3". The result refers into edit.patterns, so edit must outlive it.
const KivoQDX::RulePattern& termArgument(const TermEditArguments& edit, const QStringList& args, int index)
{
    const uint32_t term = toolNumber(args, index, "term", 0xFFFF);
    if (term >= edit.patterns.size())
        throw ToolUsageError(QStringLiteral("no term %1: the input has %2").arg(term).arg(edit.patterns.size()));
    // Counts in the set's own iteration order, the same order in which applyTermEdit() prints the
    // patterns. An edit can shift the positions, so take the numbers afresh from the new output
    // before a second edit.
    return *std::next(edit.patterns.begin(), long(term));
}

// Words may come in either order, and repeating one changes nothing. An empty word is refused:
// "guarded," splits into "guarded" and an empty text, which matches neither name.
Kivo::ControlIO::TermAddContext contextArgument(const QStringList& args, int index)
{
    Kivo::ControlIO::TermAddContext context;
    // A context left out means a default one with neither flag set here.
    if (args.size() <= index)
        return context;
    for (const QString& word : args.at(index).split(QLatin1Char(','))) {
        if (word == QLatin1String("guarded"))
            context.guarded = true;
        else if (word == QLatin1String("stop"))
            context.stopDrivingAndSeatingEnabled = true;
        else
            throw ToolUsageError(QStringLiteral("unknown context: %1").arg(word));
    }
    return context;
}

// The common end of the term actions. It writes the new blob as text and stores nothing, so the
// caller has to carry the result on.
int applyTermEdit(KivoQDX& qdx, const TermEditArguments& edit, const Kivo::ControlIO::RulePatternSet& after,
                  QTextStream& out)
{
    // No value means the edit was refused. An empty blob is a different outcome, a successful edit
    // that leaves no bytes.
    const std::optional<QByteArray> blob = Kivo::ControlIO::replacePatterns(qdx, edit.rules, edit.patterns, after);
    if (!blob) {
        out << "the rules functions refused the edit; the blob stays as it was\n";
        return 1;
    }
    for (const KivoQDX::RulePattern& pattern : after)
        printPattern(pattern, out);
    // An empty blob is written as two quotes, the form the help gives for an empty rules argument,
    // so the output can be pasted into the next call.
    out << "blob " << (blob->isEmpty() ? QStringLiteral("\"\"") : QString::fromLatin1(blob->toHex())) << "\n";
    return 0;
}

int termAdd(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const TermEditArguments edit = termEditArguments(qdx, args);
    const uint16_t output = uint16_t(toolNumber(args, 2, "output", 0xFFFF));
    // A condition left out counts as 0, which is none. Since arguments go by position, a context
    // without a condition needs that 0 spelled out: input 5, output 7, then 0 and "guarded".
    const uint16_t condition = args.size() > 3 ? uint16_t(toolNumber(args, 3, "condition", 0xFFFF)) : 0;
    return applyTermEdit(
        qdx, edit, Kivo::ControlIO::withTermAdded(edit.patterns, output, edit.input, condition, contextArgument(args, 4)),
        out);
}

int termDelete(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const TermEditArguments edit = termEditArguments(qdx, args);
    // The term refers into edit.patterns, which is const here and still alive when the new set is
    // built.
    return applyTermEdit(qdx, edit, Kivo::ControlIO::withTermRemoved(edit.patterns, termArgument(edit, args, 2)), out);
}

// The condition is required here, unlike in term-add; passing 0 asks for a term without one.
int termCondition(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const TermEditArguments edit = termEditArguments(qdx, args);
    // Takes a copy of the pattern, so the term no longer depends on its place in the set.
    const KivoQDX::RulePattern term = termArgument(edit, args, 2);
    const uint16_t condition = uint16_t(toolNumber(args, 3, "condition", 0xFFFF));
    return applyTermEdit(
        qdx, edit,
        Kivo::ControlIO::withTermConditionChanged(edit.patterns, term, condition, contextArgument(args, 4)), out);
}

int termOutput(KivoQDX& qdx, const QStringList& args, QTextStream& out)
{
    const TermEditArguments edit = termEditArguments(qdx, args);
    const KivoQDX::RulePattern term = termArgument(edit, args, 2);
    const uint16_t output = uint16_t(toolNumber(args, 3, "output", 0xFFFF));
    // Only the guarded flag of the context is handed on, which is why the usage text offers just
    // that word for this action.
    return applyTermEdit(
        qdx, edit,
        Kivo::ControlIO::withTermOutputChanged(edit.patterns, term, output, contextArgument(args, 4).guarded), out);
}

// The number beside each handler matches the arguments it reads: term-add goes up to index 4, so
// it has 5. A handler that reads one more needs its number raised too.
int run(const QStringList& arguments, QTextStream& out)
{
    return runQdxToolAction("rules",
                            {{"list", &list, 1},
                             {"patterns", &patterns, 1},
                             {"check", &check, 3},
                             {"tree", &tree, 2},
                             {"set-trees", &setTrees, 2},
                             {"issues", &issues, 3},
                             {"term-add", &termAdd, 5},
                             {"term-delete", &termDelete, 3},
                             {"term-condition", &termCondition, 5},
                             {"term-output", &termOutput, 5}},
                            arguments, out);
}

// Action names stand in three places, the table in run(), this text and the usage lines below, and
// have to be changed together.
const char* const kHelp = R"help(The control-input rules of a blob and the selection trees, through the metadata
database (without --db the program's copy). A rules blob is hex ("" for none).
  list <rules hex>                  one line per rule input
  patterns <rules hex>              the rule patterns
  check <rules hex> [<napi table hex> [<user navigation hex>]]
                                    every validation check and its result
  tree <input|output> [<napi table hex>]   a selection tree, indented
  set-trees <napi table hex> <user navigation hex>
                                    the full, event and falling-edge output trees of
                                    a set of that table holding every stored parameter
  issues <rules hex> <napi table hex> <user navigation hex>
                                    the issue codes the rules find in such a set; exit
                                    1 when there are any
  term-add <rules hex> <input> <output> [<condition> [<context>]]
  term-delete <rules hex> <input> <term>
  term-condition <rules hex> <input> <term> <condition> [<context>]
  term-output <rules hex> <input> <term> <output> [guarded]
                                    a rule cell's term edit (terms counted in pattern
                                    order, condition 0 is none): the input's new
                                    patterns and the new blob. <context> is "guarded",
                                    "stop" or "guarded,stop".
%NAPITABLE%
A <user navigation hex> is the user profile table's blob.
Example:
  kivo-tool rules tree output
)help";

// Constructed during static initialisation, so linking the file in is enough to register the
// command. The unnamed namespace lets another command file use the same names run, kHelp and
// registration.
const ToolCommandRegistration registration({
    QStringLiteral("rules"),
    QStringLiteral("rules [--db <file>] list <rules hex>\n"
                   "rules [--db <file>] patterns <rules hex>\n"
                   "rules [--db <file>] check <rules hex> [<napi table hex> [<user navigation hex>]]\n"
                   "rules [--db <file>] tree <input|output> [<napi table hex>]\n"
                   "rules [--db <file>] set-trees <napi table hex> <user navigation hex>\n"
                   "rules [--db <file>] issues <rules hex> <napi table hex> <user navigation hex>\n"
                   "rules [--db <file>] term-add <rules hex> <input> <output> [<condition> [<context>]]\n"
                   "rules [--db <file>] term-delete <rules hex> <input> <term>\n"
                   "rules [--db <file>] term-condition <rules hex> <input> <term> <condition> [<context>]\n"
                   "rules [--db <file>] term-output <rules hex> <input> <term> <output> [guarded]"),
    run,
    QString::fromUtf8(kHelp),
});

} // namespace
