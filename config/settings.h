#ifndef VELDRIX_CONFIG_SETTINGS_H_
#define VELDRIX_CONFIG_SETTINGS_H_

#include <cstdint>
#include <string>

/// Everything one configuration can set: one field per keyword, named after
/// it letter for letter (FLNAME, not fl_name), the one exception to
/// snake_case fields, so that what a keyword does is found by its name. A
/// plain value: copying it copies everything. Texts are byte strings of at
/// most 255 characters; file and directory names are stored in capitals,
/// directories with their trailing backslash.
struct SettingsBlock {
  bool FL = false;
  bool FLADDTOFL = false;
  bool FLPACKFL = false;
  std::string FLNAME;
  std::string FLPACKNAME;

  bool BT = false;
  bool BTADDTOAVAIL = false;
  bool BTADDTOKAVAIL = false;
  bool BTADDTOPAVAIL = false;
  bool BTADDTOOKFILE = false;
  bool BTADDTOKREQLIST = false;
  bool BTADDTOPREQLIST = false;
  bool BTPACKAVAIL = false;
  bool BTPACKKAVAIL = false;
  bool BTPACKPAVAIL = false;
  std::string BTCFGNAME;
  std::string BTAVAILNAME;
  std::string BTKAVAILNAME;
  std::string BTPAVAILNAME;
  std::string BTPACKAVAILNAME;
  std::string BTPACKKAVAILNAME;
  std::string BTPACKPAVAILNAME;
  std::string BTOKFILENAME;
  std::string BTKREQLISTNAME;
  std::string BTPREQLISTNAME;
  std::string BTPASSWORD;

  bool FD = false;
  bool FDADDTOFL = false;
  bool FDADDTOSECFL = false;
  bool FDADDTOLIST = false;
  bool FDADDTOSECLIST = false;
  bool FDPACKFL = false;
  bool FDPACKSECFL = false;
  std::string FDCFGNAME;
  std::string FDFLNAME;
  std::string FDSECFLNAME;
  std::string FDPACKFLNAME;
  std::string FDPACKSECFLNAME;
  std::string FDLISTNAME;
  std::string FDSECLISTNAME;
  std::string FDALIASNAME;
  std::string FDSECALIASNAME;

  std::string SYSTEMNAME;
  std::string SYSOPNAME;
  std::string LISTHEAD = "listhead.tpl";
  std::string LISTFOOT = "listfoot.tpl";
  std::string AREAHEAD = "areahead.tpl";
  std::string AREAFOOT = "areafoot.tpl";
  std::string INCLUDE = "include.lst";
  std::string EXCLUDE = "exclude.lst";
  std::string PACKCOMMAND;
  std::string PACKPARAMETERS;

  bool SWAPTOEMS = true;
  bool SWAPTODISK = true;
  bool DELLISTS = false;
  bool DELOFFLINES = false;
  bool WRAPDESCRIPTION = false;
  std::uint8_t WRAPWIDTH = 47;
  std::uint8_t BYTESWIDTH = 8;
  std::uint8_t NEWFILESDAYS = 30;
  char NEWFILESCHAR = '*';
  char TEMPLATECHAR = '%';

  std::string FILESBBS = "files.bbs";
  std::string OFFLINEDESCR = "[OFFLINE]";
  std::string NODESCRIPTION = "(Description missing)";
  std::string AREANAME;
  std::string AREADIR;
  std::string TEMPDIR;
  std::string LOGFILE;

  // Linux-native mailboxes: names as the host has them, and the character
  // sets of the texts and of the lists.
  bool LONGNAMES = false;
  std::uint8_t NAMEWIDTH = 12;
  std::string CHARSET = "CP437";
  std::string LISTCHARSET;  // empty: the same as CHARSET
  bool DIZ = false;
  std::uint8_t DIZLINES = 10;
  std::string NEWLISTNAME;
  std::string JSONLISTNAME;

  bool operator==(const SettingsBlock&) const = default;
};

#endif  // VELDRIX_CONFIG_SETTINGS_H_
