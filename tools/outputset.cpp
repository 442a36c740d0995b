// SPDX-License-Identifier: MIT

#include "outputset.h"

#include "commandline.h"

#include <unistd.h>

// Gathers the outputs of one command so that their checks, writes and final renames happen
// together and failures are worded in one place. The calls go in order: Add for each output, Check
// once, Open and Append for each output, Commit last. Check, Open, Append and Commit return an
// exit status whose error is already reported, and Failed builds the message for staged outputs
// with the list of replaced paths that Commit fills. WriteOutput runs the whole sequence for a
// single output.
CStagedOutput &COutputSet::Add(const std::string &sPath, std::string sRole, bool bMayBeInput)
{
    std::unique_ptr<CStagedOutput> pOutput = sPath == "-" ? CStagedOutput::StandardOutput(sPath)
                                                          : std::make_unique<CStagedOutput>(sPath);
    m_entries.push_back({ std::move(pOutput), std::move(sRole), bMayBeInput });
    // The reference outlives later Add calls: when the vector grows, only the unique_ptr moves,
    // not the output it owns.
    return *m_entries.back().pOutput;
}

int COutputSet::Failed(const CStagedOutput &output, const std::string &sError) const
{
    std::string sMessage = output.Path() == "-" && output.IsStandardOutput()
        ? "cannot write to standard output: " + sError
        : "cannot write " + Quoted(output.Path()) + ": " + sError;
    // Nothing is rolled back after a rename, so the message names the targets that already hold
    // new contents.
    if (!m_replaced.empty()) {
        sMessage += "; already replaced:";
        for (const std::string &sPath : m_replaced)
            sMessage += " " + Quoted(sPath);
    }
    ReportError(sMessage);
    return EXIT_FILE_ERROR;
}

int COutputSet::Check(const std::string &sInput)
{
    std::string sError;
    for (const Entry &entry : m_entries)
        if (!entry.pOutput->Check(sError)) {
            // A read-only target is named by its role as well as its path, so it goes round
            // Failed.
            if (!entry.pOutput->IsReadOnly())
                return Failed(*entry.pOutput, sError);
            ReportError("cannot write " + Quoted(entry.pOutput->Path()) + ": " + entry.sRole
                + " is read-only");
            return EXIT_FILE_ERROR;
        }

    // Two names for one file matter where the file is replaced or written through a shared
    // descriptor: a device or a pipe takes any number of writers.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const CStagedOutput &a = *m_entries[i].pOutput, &b = *m_entries[j].pOutput;
            // Two "-" outputs are refused even when standard output is a pipe or terminal, which
            // the regular file test below would let pass.
            if (a.Path() == "-" && b.Path() == "-")
                return ReportUsageError(m_sCommand,
                    m_entries[i].sRole + " and " + m_entries[j].sRole
                        + " cannot both go to standard output");
            if (a.Identity() != b.Identity() || !(a.IsRegularFile() || b.IsRegularFile()))
                continue;
            return ReportUsageError(m_sCommand,
                m_entries[i].sRole + " and " + m_entries[j].sRole + " are the same file");
        }

    if (sInput.empty())
        return EXIT_DONE;
    const std::optional<FileIdentity> input
        = sInput == "-" ? IdentityOfDescriptor(STDIN_FILENO) : IdentityOfFile(sInput);
    if (!input)
        return EXIT_DONE; // reading it will say why
    for (const Entry &entry : m_entries)
        if (!entry.bMayBeInput && entry.pOutput->IsRegularFile()
            && entry.pOutput->Identity() == *input)
            return ReportUsageError(m_sCommand, entry.sRole + " and INPUT are the same file");
    return EXIT_DONE;
}

bool COutputSet::Replaces(const CStagedOutput &output, const std::string &sInput) const
{
    // A direct output is written through and renames nothing, so it cannot replace the input.
    if (sInput.empty() || output.IsDirect())
        return false;
    const std::optional<FileIdentity> input
        = sInput == "-" ? IdentityOfDescriptor(STDIN_FILENO) : IdentityOfFile(sInput);
    return input && output.Identity() == *input;
}

int COutputSet::Open(CStagedOutput &output)
{
    std::string sError;
    return output.Open(sError) ? EXIT_DONE : Failed(output, sError);
}

int COutputSet::Append(CStagedOutput &output, std::string_view sData)
{
    std::string sError;
    return output.Append(sData, sError) ? EXIT_DONE : Failed(output, sError);
}

int COutputSet::Commit()
{
    std::string sError;
    // Finishing all outputs before the first rename means that a failed write in the last one
    // still leaves the first one's target untouched.
    for (const Entry &entry : m_entries)
        if (!entry.pOutput->Finish(sError))
            return Failed(*entry.pOutput, sError);
    for (const Entry &entry : m_entries) {
        if (!entry.pOutput->Commit(sError))
            return Failed(*entry.pOutput, sError);
        // Recorded only after its rename succeeded, so Failed never lists the target that has just
        // failed.
        if (!entry.pOutput->IsDirect())
            m_replaced.push_back(entry.pOutput->Path());
    }
    return EXIT_DONE;
}

int WriteOutput(const std::string &sCommand, const std::string &sPath, std::string_view sData)
{
    COutputSet outputs(sCommand);
    CStagedOutput &output = outputs.Add(sPath, "OUTPUT");
    // The empty input name skips the comparison with an input file.
    int nStatus = outputs.Check({});
    if (nStatus == EXIT_DONE)
        nStatus = outputs.Open(output);
    if (nStatus == EXIT_DONE)
        nStatus = outputs.Append(output, sData);
    return nStatus == EXIT_DONE ? outputs.Commit() : nStatus;
}
