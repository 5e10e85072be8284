#include "gui/legacy/LegacyRemovalPrompt.h"

#include <QMessageBox>

QString MessageBoxRemovalPrompt::questionText(const QString& displayName)
{
    return QStringLiteral("Do you want to uninstall \"") + displayName + QStringLiteral("\"?");
}

bool MessageBoxRemovalPrompt::confirmRemoval(const QString& displayName)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Legacy installation detected"), questionText(displayName),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // The name comes from the registry: never markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}
