#pragma once
// The file selection base of the open and save windows: the files of the
// current folder that match the chosen filter, the path of the folder with
// its sub-folders, the drives (the root and the home folder), a file-name
// field that also takes typed paths, and the description kept in the chosen
// file's header. The folder and name chosen last stay for the run
// (data_folder, selected_file_name).

#include <filesystem>
#include <optional>
#include <string>

#include "editor/base_window.h"

namespace kit {
class ListBox;
}

// Events the window posts to itself.
namespace select_event {
// Go to the pending path (a folder, a file or a mask), or show the current folder again.
inline constexpr int apply_path = 30001;
// Show the pending drive as the current one in the drive list.
inline constexpr int show_drive = 30002;
}  // namespace select_event

// Whether something of that name is there.
bool file_exists(const std::string& path);

class C_SELECT_WINDOW : public C_BASE_WINDOW {
 public:
  // Loads the window: message 11 and creation-failed when the window file
  // lacks it; a window without one of its seven fields is an internal error.
  // Starts in data_folder when it is there.
  explicit C_SELECT_WINDOW(std::string name);

  // Creation fills the lists; Cancel closes the window; Help shows its topic.
  int event(const kit::Event& event) override;
  // The file name's Enter, and choices in the lists.
  int child_hook(kit::WindowObject& object, const kit::Event& event, int code) override;

  // Makes the drive current; 1 when it is present. Another drive than the
  // current one takes the window to its folder.
  int change_drive(char letter);
  // The path of the file WFI_FILENAME names in the current folder; 1 when it
  // names one file, which then becomes data_folder and selected_file_name.
  int selected_path(std::string& out);

  const std::filesystem::path& folder() const { return folder_; }
  const std::string& mask() const { return mask_; }

 protected:
  // Shows the description of the file WFI_FILENAME names; 1 when one was read.
  int show_description();
  // Puts an event for this window on the queue.
  void post_to_self(int type);
  // Makes the filter WFB_FILTER_ + letter the chosen one and lists the files
  // it matches; the file name stays as it is.
  void list_files_of_type(char letter);

  kit::WindowObject* file_name_ = nullptr;
  kit::WindowObject* description_ = nullptr;

 private:
  void start_location();
  void create();
  void apply_path();
  void show_drive();
  void fill_drive_list();
  void fill_folder_list();
  void fill_file_list();
  void enter_file_name();
  void choose_file(kit::WindowObject& item, int code);
  void open_folder(const kit::WindowObject& item);
  int choose_drive(const kit::WindowObject& item);
  void choose_filter(const kit::WindowObject& item);

  kit::WindowObject* folder_label_ = nullptr;
  kit::ListBox* file_list_ = nullptr;
  kit::ListBox* folder_list_ = nullptr;
  kit::ListBox* filter_list_ = nullptr;
  kit::ListBox* drive_list_ = nullptr;

  char drive_ = 'R';
  std::filesystem::path folder_;
  std::string mask_;
  std::optional<std::string> pending_path_;
  char pending_drive_ = 'R';
};
