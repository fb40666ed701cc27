// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/search/Matching.h"

namespace ruzadi::search {

namespace {

bool inList(const FoldedName &name, const std::vector<FoldedName> &list)
{
    for (const FoldedName &n : list)
        if (n == name) return true;
    return false;
}

bool endsWithTmp(const FoldedName &folded)
{
    const size_t n = folded.size();
    return n >= 3 && folded[n - 3] == U't' && folded[n - 2] == U'm' && folded[n - 1] == U'p';
}

// Hands one found file on, unless the package manager owns it.
void deliver(SearchContext &ctx, SearchHost &host, const FoundFile &found)
{
    const QByteArray path = found.folder + found.name;
    if (ctx.Packages && ctx.Packages->contains(path)) return;
    if (ctx.DeleteNow && host.DeleteFile(path, found.id)) return;
    ctx.ByteCount += double(found.size);
    host.AddFoundFile(found);
}

} // namespace

Compiled CompileRules(const SearchContext &ctx)
{
    Compiled c;
    for (int i = 0; i < ctx.Patterns.size(); ++i) {
        const QString &p = ctx.Patterns[i];
        CompiledPattern cp;
        cp.reason = size_t(i) < ctx.PatternReasons.size() ? ctx.PatternReasons[size_t(i)] : 0;
        cp.pattern = WildcardPattern(p);
        cp.starDotStar = p == QLatin1String("*.*");
        cp.tildeStar = p.compare(QLatin1String("~*.*"), Qt::CaseInsensitive) == 0;
        c.patterns.push_back(cp);
    }
    c.useMasks = c.patterns.size() <= 64;
    for (size_t k = 0; c.useMasks && k < c.patterns.size(); ++k) {
        const FoldedName f = FoldText(ctx.Patterns[int(k)]);
        const size_t n = f.size();
        const bool dotStarEnd = n >= 2 && f[n - 2] == U'.' && f[n - 1] == U'*';
        const quint64 bit = quint64(1) << k;
        if (n == 0 || f.back() == U'*' || f.back() == U'?' || dotStarEnd) c.anyEnding |= bit;
        else if (f.back() < 128) c.byAsciiEnding[f.back()] |= bit;
        else c.otherEndings.emplace_back(f.back(), int(k));
    }
    for (const QString &n : ctx.FixedProtectedNames) c.fixedNames.push_back(FoldText(n));
    for (const QString &n : ctx.UserProtectedNames) c.userNames.push_back(FoldText(n));
    return c;
}

// Hands on the files held back for the package database (waiting for it when `wait`).
void DeliverHeld(SearchContext &ctx, SearchHost &host, Compiled &c, bool wait)
{
    if (c.held.empty() || (!wait && !ctx.Packages->ready())) return;
    for (const FoundFile &f : c.held) deliver(ctx, host, f);
    c.held.clear();
    c.held.shrink_to_fit();
}

void MatchFolderFiles(SearchContext &ctx, SearchHost &host, Compiled &c, const QByteArray &folder,
                      const FlatListing &listing, int dirfd, bool &stopped)
{
    DeliverHeld(ctx, host, c, false);
    host.ProcessEvents();
    host.SetStatusFolder(folder);

    // Fold each file name once, into one buffer; every pattern is matched in memory.
    quint64 inFolder = 0; // the patterns some name here may match
    thread_local FoldedName folded;
    thread_local std::vector<std::pair<size_t, size_t>> spans; // (start, length) in `folded`
    thread_local std::vector<size_t> files;                    // entry index of each span
    thread_local std::vector<quint64> masks;                   // the patterns each name may match
    folded.clear();
    spans.clear();
    files.clear();
    masks.clear();
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        const FlatListing::Entry &e = listing.entries[i];
        if (e.kind != EntryKind::File) continue;
        const size_t start = folded.size();
        FoldNameAppend(listing.data(i), e.length, folded);
        spans.emplace_back(start, folded.size() - start);
        files.push_back(i);
        if (c.useMasks) {
            const quint64 m = folded.size() > start ? c.maskFor(folded.back()) : c.anyEnding;
            masks.push_back(m);
            inFolder |= m;
        }
    }
    if (files.empty()) return;
    const bool inTemp = !ctx.TempDir.isEmpty() && folder == ctx.TempDir;
    for (size_t k = 0; k < c.patterns.size(); ++k) {
        const CompiledPattern &p = c.patterns[k];
        const quint64 bit = quint64(1) << (k & 63);
        if (c.useMasks && !(inFolder & bit)) continue; // no name here ends as it needs
        for (size_t f = 0; f < files.size(); ++f) {
            if (c.useMasks && !(masks[f] & bit)) continue;
            const char32_t *name = folded.data() + spans[f].first;
            const size_t len = spans[f].second;
            if (!p.pattern.matches(name, len)) continue;
            if (host.StopRequested()) {
                stopped = true;
                return;
            }
            const FoldedName n(name, len);
            if (inList(n, c.fixedNames)) continue;
            bool protectionApplies = true;
            if (p.starDotStar) {
                protectionApplies = false;
            } else if (p.tildeStar && endsWithTmp(n)) {
                continue;
            }
            if (protectionApplies && ctx.UseProtected && inList(n, c.userNames) && !(ctx.DeleteInTemp && inTemp))
                continue;
            // Size and time of the file as it is now; one that vanished is passed over.
            const QByteArray entryName = listing.name(files[f]);
            struct stat st;
            if (!StatAt(dirfd, entryName.constData(), st) || !S_ISREG(st.st_mode)) continue;
            if (st.st_uid != c.user) continue; // another's file is theirs, wherever it is
            FoundFile found{folder, entryName, quint64(st.st_size), qint64(st.st_mtim.tv_sec),
                            {quint64(st.st_dev), quint64(st.st_ino)}, p.reason};
            // While the package database is being read, a listing walk goes on and holds its
            // finds back; a deleting walk waits for it (in deliver).
            if (ctx.Packages && !ctx.DeleteNow && (!c.held.empty() || !ctx.Packages->ready())) {
                c.held.push_back(std::move(found));
                continue;
            }
            deliver(ctx, host, found);
        }
    }
}

} // namespace ruzadi::search
