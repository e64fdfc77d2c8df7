// The rules of the Query Wizard's name page (CQW_1): the folder a query file goes to, its path, the
// load of an existing query named there, and the rewrite of a changed description at Next.
#pragma once

#include <string>
#include <string_view>

class CQueryFile;

// Paths are POSIX paths, ANSI; a '\' separates like a '/', and is written as '/'. There are no drives.
class CQueryNameRules {
  public:
    // `query` must outlive the rules.
    explicit CQueryNameRules(CQueryFile& query) : m_query(query) {}

    // "Default Dir", or the working directory when that is empty, ending in '/'.
    std::string DefaultFolder() const;
    // The folder the file `name` goes to, ending in '/': the name's own folder when it is rooted, the
    // default folder followed by the name's folder when that is relative, else the default folder.
    std::string CurrentDirectory(std::string_view name) const;
    // Whether the name has a file name (Next is offered only then).
    static bool HasFileName(std::string_view name);
    // The query file of `name`: the current directory, the file name and the extension "QRY" (any other
    // replaced). When no file has that exact name but one differs from it only in case, that one's
    // real name. Empty for a name without a file name.
    std::string QueryPath(std::string_view name) const;

    enum class Applied { NoName, New, Loaded, Kept, LoadFailed };
    // Applies the name: "Name" becomes its query path, and an existing file there is read into the
    // query (every key replaced), unless it is the file the query already holds, whose keys stay as
    // the pages left them; "Name" is then set again. LoadFailed ("Error retrieving query!") leaves
    // "Name" set and the other keys as they were.
    Applied ApplyName(std::string_view name);

    enum class NextResult { Go, LoadFailed, SaveFailed };
    // Next: "Name" and "Description" take the typed texts and the name is applied. When the query is
    // an existing file whose stored description differs from the typed one, the whole file is written
    // at once, all or nothing, with the typed description. SaveFailed ("Error saving query!") keeps the
    // page.
    NextResult Next(std::string_view name, std::string_view description);

  private:
    CQueryFile& m_query;
    std::string m_loadedPath;         // the file whose keys the query holds; empty for a new query
    std::string m_storedDescription;  // the description that file holds
};
