#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// --key of the document commands: the key string must have the document
// key's shape (else ToolUsageError); while the object lives, this process's
// settings are a private folder holding just that key, so nothing of the
// user's settings is read or changed. An empty key changes nothing.
class DocumentKeyOverride
{
public:
    static void checkShape(const QString& key);

    explicit DocumentKeyOverride(const QString& key);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};
