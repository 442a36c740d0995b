// SPDX-License-Identifier: MIT

#pragma once

#include "stagedoutput.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files one command writes, handled as one. Check looks at every target before anything is
// read or written; Commit renames only once every output has been written in full and synced.
//
// What a failure leaves: up to the first rename, every staged target is as it was (a direct
// output, standard output or a pipe, keeps what it was sent). Once renaming has started a later
// rename can still fail (the folder was made read-only or removed meanwhile); the targets
// renamed before it then hold the new contents and the rest the old, and the message says so.
class COutputSet
{
public:
    // sCommand: the command whose help a usage error points to.
    explicit COutputSet(std::string sCommand)
        : m_sCommand(std::move(sCommand))
    { }

    // sPath "-" is standard output. sRole names the output in messages ("OUTPUT", "the census
    // file"). bMayBeInput: the output may replace the command's input (a run in place).
    CStagedOutput &Add(const std::string &sPath, std::string sRole, bool bMayBeInput = false);

    // Refuses a target that cannot be written, or that the user may not write (EXIT_FILE_ERROR),
    // and two outputs, or an output and the input, that are one regular file (EXIT_USAGE). sInput
    // is a path, "-" for standard input, or empty for none. Reported; returns EXIT_DONE when all is
    // well.
    int Check(const std::string &sInput);
    // The checked output would replace the input sInput (a path or "-").
    bool Replaces(const CStagedOutput &output, const std::string &sInput) const;
    // Creates the output's temporary or opens the device or FIFO. Reported; EXIT_DONE or
    // EXIT_FILE_ERROR.
    int Open(CStagedOutput &output);
    // Appends to one output; a failure is reported and gives EXIT_FILE_ERROR.
    int Append(CStagedOutput &output, std::string_view sData);
    // Finishes every output, then renames the staged ones. Reported; EXIT_DONE or
    // EXIT_FILE_ERROR.
    int Commit();

private:
    struct Entry
    {
        std::unique_ptr<CStagedOutput> pOutput;
        std::string sRole;
        bool bMayBeInput;
    };

    int Failed(const CStagedOutput &output, const std::string &sError) const;

    std::string m_sCommand;
    std::vector<Entry> m_entries;
    std::vector<std::string> m_replaced; // staged targets already renamed
};

// Writes one output whole: Check, Open, Append, Commit.
int WriteOutput(const std::string &sCommand, const std::string &sPath, std::string_view sData);
