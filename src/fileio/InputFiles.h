#pragma once
// The files a command reads, so that none of the files it writes replaces one of them.
//
// Files are told apart by identity (device and inode), not by name: another path to the same
// file ("dir/../c.tvn", a symbolic or hard link) is the same input. Identities are taken when
// an input is noted, so the check holds even after a command has begun replacing files. A name
// that does not exist is no input: writing it destroys nothing.

#include <sys/types.h>

#include <string>
#include <vector>

class InputFiles {
 public:
  struct Input {
    std::string path;
    std::string role;  // what the file is to the command: "the chart", "its sound library"...
    dev_t device;
    ino_t inode;
  };

  // Notes `path` as an input; a path that names no file (or an empty one) is passed over.
  void Add(const std::string& path, const std::string& role);
  // The input that `output` is, or nullptr.
  const Input* Find(const std::string& output) const;
  // Why `output` must not be written ("OUT is the chart IN; it would be replaced"), or empty
  // when it is none of the inputs.
  std::string Refusal(const std::string& output) const;
  const std::vector<Input>& All() const { return m_inputs; }

 private:
  std::vector<Input> m_inputs;
};
