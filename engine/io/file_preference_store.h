#pragma once
// FilePreferenceStore: the desktop store, one JSON file written through on every set
// (temp file, fsync, rename, fsync of the folder; mode 0600), so a crash or power cut
// leaves either the old or the new file. A corrupt file is moved aside and the game
// starts from defaults. Choosing the path (--prefs) is left to the app.

#include <filesystem>
#include <string>

#include "engine/io/memory_preference_store.h"

namespace engine {

class FilePreferenceStore final : public MemoryPreferenceStore {
  public:
    // Reads `file` if it exists; its folder is created on the first write.
    explicit FilePreferenceStore(std::filesystem::path file);

    // $XDG_DATA_HOME/facesling/prefs.json, else ~/.local/share/facesling/prefs.json,
    // else prefs.json in the working folder.
    static std::filesystem::path DefaultPath();

    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Writes the current values again; false when the file cannot be written (the
    // values stay in memory either way).
    bool Save() override { return Write(); }

    const std::filesystem::path& FilePath() const { return file_; }
    bool LastWriteSucceeded() const { return lastWriteOk_; }

  private:
    void Read();
    void MoveCorruptFileAside(const std::string& why);
    bool Write();
    bool WriteFile(const std::string& text, std::string& error);

    std::filesystem::path file_;
    bool lastWriteOk_ = true;
};

}  // namespace engine
