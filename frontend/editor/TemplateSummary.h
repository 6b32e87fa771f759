#pragma once
// What a template is, in one line for the editor's list of templates, so a designer chooses one
// without opening its file: "health 200, bar, navigation agent, SoldierAI; tag EnemyLevel2".
// Taken from the template's data (and from the template it copies, if any), not from an object
// built from it.
#include <string>

#include "engine/content/Content.h"

namespace ed {

struct TemplateSummary {
    /// Its parts in a few words, its tag and the template it copies. A template that cannot be
    /// read gets "cannot be read: " and the message naming its file and place.
    std::string line;
    /// The file's own "comment", if it has one (a base's is about the base).
    std::string comment;
};

/// The summary of the template `name` of `content`'s data folder.
TemplateSummary summarizeTemplate(eng::ContentLibrary& content, const std::string& name);

} // namespace ed
