#pragma once

#include <QString>

// Asks the user whether to remove an earlier product.
//
// Thread affinity: GUI thread.
class LegacyRemovalPrompt
{
public:
    virtual ~LegacyRemovalPrompt() = default;
    // True only for an explicit yes.
    virtual bool confirmRemoval(const QString& displayName) = 0;
};

// A message box without parent (no window exists yet): "Legacy
// installation detected", Yes and No, Yes the default.
class MessageBoxRemovalPrompt : public LegacyRemovalPrompt
{
public:
    bool confirmRemoval(const QString& displayName) override;
    // The question's text for a product.
    static QString questionText(const QString& displayName);
};
