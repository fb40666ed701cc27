// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RunRequest.h"

#include "resources/Strings.h"

#include <QFile>

#include <algorithm>

namespace ruzadi {

// Turns the user's choices into a request, checks it, runs the matching search and sums up what a
// deletion left behind. A request carries its own RunSystem, built beforehand and moved in, though
// the trash inside stays a plain pointer that must outlive the run. Build the request and run the
// search with the same ListReasons, because a pattern's reason is an index into it.
RunSystem BuildRunSystem(const RunSystemSources &s)
{
    RunSystem sys;
    sys.trash = s.trash;
    sys.packageDatabase = s.packageDatabase;
    sys.dataHome = s.dataHome;
    sys.mounts = s.mounts;
    sys.folderChecks.mounts = s.mounts;
    sys.folderChecks.folders = s.folders;
    sys.folderChecks.home = s.home;
    sys.folderChecks.dataHome = QFile::decodeName(s.dataHome);
    sys.folderChecks.configHome = s.configHome;
    sys.folderChecks.cacheHome = s.cacheHome;
    sys.folderChecks.userHomes = UserHomes();
    return sys;
}

RunRequest BuildRunRequest(RunRequest::Kind kind, const Choices &choices, const FaceChoices &face, RunSystem system,
                           ListReasons &reasons)
{
    RunRequest r;
    r.kind = kind;
    r.system = std::move(system);
    SearchOptions &o = r.options;
    o.fixedProtectedNames = face.fixedProtectedNames;
    o.tempDir = QFile::encodeName(face.tempDir);
    o.deleteNow = face.deleteWhileSearching;
    // A choice made by the face wins even when it is false; the recycleBin setting counts only
    // when toTrash holds no value.
    o.deleteFlags = face.toTrash.value_or(choices.recycleBin) ? kDeleteToTrash : kDeleteForGood;
    if (kind == RunRequest::Kind::Drives) {
        for (size_t i = 0; i < choices.fileTypes.size(); ++i) {
            if (!choices.fileTypes[i].checked) continue;
            r.patterns << choices.fileTypes[i].text;
            // Reasons run in step with patterns, one for each ticked row, while i counts unticked
            // rows too: with builtInTypeCount 40, row 39 is built in and row 40 is the user's.
            r.patternReasons.push_back(reasons.add(ListReason::pattern(r.patterns.last(), int(i) < choices.builtInTypeCount)));
        }
        // Counts unticked rows as well, which lets CheckDriveSearch tell no drive at all (227)
        // from none ticked (228).
        r.driveCount = int(choices.drives.size());
        for (const DriveRow &d : choices.drives)
            if (d.checked) r.drives << d.mountPoint;
        o.userProtectedNames = choices.userFiles;
        o.deleteInTemp = choices.tempOnly == 0;
    } else {
        for (const CheckRow &f : choices.folders)
            if (f.checked) r.folderRows << f.text;
    }
    return r;
}

int CheckRunRequest(const RunRequest &request, RunHost &host)
{
    if (request.kind == RunRequest::Kind::Folders) return CheckFolderSearch(request.folderRows);
    return CheckDriveSearch(request.driveCount, request.drives, int(request.patterns.size()), host);
}

RunTotals RunSearch(const RunRequest &request, RunHost &host, ListReasons &reasons)
{
    if (request.kind == RunRequest::Kind::Folders)
        return RunFolderSearch(request.folderRows, request.options, request.system, host, &reasons);
    return RunDriveSearch(request.patterns, request.drives, request.options, request.system, host,
                          request.patternReasons);
}

DeletionOutcome DeleteListedRows(const std::vector<ListedFile> &files, int flags, const RunSystem &system,
                                 const std::function<bool(int done, int row)> &progress)
{
    DeletionOutcome out;
    out.report = DeleteListedFiles(files, flags, system, progress);
    out.stopped = out.report.stopped;
    // After a stop, gone and now stay empty, so check `stopped` before indexing them by row.
    if (out.stopped) return out;
    const size_t n = files.size();
    out.gone.assign(n, 0);
    out.now.resize(n);
    for (size_t r = 0; r < n; ++r) {
        if (r < out.report.gone.size() && out.report.gone[r]) {
            out.gone[r] = 1;
            continue;
        }
        // Not deleted: what stands there now. A file gone meanwhile, or another file in its
        // place, is no longer the listed row.
        const ListedFile &f = files[r];
        const bool there = StatPath(f.path, out.now[r]);
        // An inode of 0 in the listed id means there is no identity to compare, and existence
        // alone decides. Listed as (8, 120) and now (8, 121), the row counts as gone.
        out.gone[r] = !there || (f.id.second && (out.now[r].device != f.id.first || out.now[r].inode != f.id.second));
        if (out.gone[r]) continue;
        ++out.staying;
        const int err = r < out.report.failure.size() ? out.report.failure[r] : 0;
        const int text = DeletionFailureTextId(err);
        // Grouped by text, not by errno: EBUSY, EACCES and ETXTBSY met in that order give {277,
        // 2}, {910, 1}.
        auto it = std::find_if(out.failures.begin(), out.failures.end(), [text](const auto &p) { return p.first == text; });
        if (it == out.failures.end()) out.failures.push_back({text, 1});
        else ++it->second;
    }
    return out;
}

QString StayingRowsText(const DeletionOutcome &outcome, int rowsLeft)
{
    // front() needs an entry, so an empty list falls back to text 277.
    if (outcome.failures.size() <= 1)
        return QString::number(rowsLeft) + Str(276)
               + Str(outcome.failures.empty() ? 277 : outcome.failures.front().first);
    QString text;
    for (const auto &[reason, rows] : outcome.failures) {
        if (!text.isEmpty()) text += u'\n';
        text += QString::number(rows) + Str(276) + Str(reason);
    }
    return text;
}

} // namespace ruzadi
