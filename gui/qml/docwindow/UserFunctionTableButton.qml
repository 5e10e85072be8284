import QtQuick 2.15
import hvr.Enums 1.0
import KivoQmlTypes 1.0
import "."
import "../controls"

// A profiles-and-functions toolbar button that explains the issues of its
// prepared navigation transaction.
KivoButton {
    id: button

    // A Kivo::NavTransactionSequence or null.
    property var transaction: null
    property var transactionChangedHandler: checkPrerequisitesAndUpdate

    width: 45
    hoverEnabled: true

    function getErrorMessage(issues) {
        var id = issueTexts.navigationIssue(issues)
        return id === "" ? "" : qsTrId(id)
    }
    // issues: a number to explain instead of the transaction's own.
    function checkPrerequisitesAndUpdate(issues) {
        if (globalState.accessLevel < Enums.AccessLevel_Dealer)
            whyDisabled = qsTrId("gui.InsufficientPrivilege")
        else if (typeof issues === "number")
            whyDisabled = getErrorMessage(issues)
        else if (transaction)
            whyDisabled = getErrorMessage(transaction.issues())
        else
            whyDisabled = ""
    }
    onTransactionChanged: transactionChangedHandler()

    ToolbarIssueTexts { id: issueTexts }
}
