#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "settings/IniSettingsFormat.h"
#include "settings/IniSettingsStore.h"

namespace kelvarin {
namespace {

constexpr std::string_view kS = kSettingsSection;

class IniSettingsStoreTest : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  void WriteFile(const QString& path, std::string_view text) const {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  std::string ReadFile(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  QTemporaryDir dir_;
};

// Every value read back by a second store, so it comes from the file and not
// from what the writer holds in memory.
TEST_F(IniSettingsStoreTest, ValuesOfAllThreeKindsRoundTripThroughTheFile) {
  const QString path = PathOf("sub/Kelvarin.conf");
  IniSettingsStore writer(path);

  const std::vector<int> ints{0, 1, -1, 1800, INT_MAX, INT_MIN};
  const std::vector<std::string> texts{
      "",
      "N0CALL-9",
      "WIDE1-1,WIDE2-2",
      "Digi, gateway",
      " leading and trailing ",
      "semi;colon=equals",
      "@at sign",
      "@@two",
      "@ByteArray(not bytes)",
      "quote \" and backslash \\ and \\x41",
      "tab\there\nnew line\rreturn",
      std::string("zero\0"
                  "1 inside",
                  12),
      "degree \xB0 and \xFF and \x80",
      "\"fully quoted\"",
      ";starts like a comment",
  };
  std::vector<std::vector<std::uint8_t>> blobs{{}, {0x00}, {0xFF, 0x00, '1', 'a', 0x7F, ' '}};
  std::vector<std::uint8_t> all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  blobs.push_back(all);

  for (std::size_t i = 0; i < ints.size(); ++i) {
    ASSERT_TRUE(writer.WriteProfileInt(kS, "INT" + std::to_string(i), ints[i]));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_TRUE(writer.WriteProfileString(kS, "TEXT" + std::to_string(i), texts[i]));
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    ASSERT_TRUE(writer.WriteProfileBinary(kS, "BIN" + std::to_string(i), blobs[i]));
  }

  const IniSettingsStore reader(path);
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(reader.GetProfileInt(kS, "INT" + std::to_string(i), 12345), ints[i]);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(reader.GetProfileString(kS, "TEXT" + std::to_string(i), "default"), texts[i])
        << "text " << i;
  }
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    EXPECT_EQ(reader.GetProfileBinary(kS, "BIN" + std::to_string(i)), blobs[i]) << "blob " << i;
  }

  // Plain QSettings reads what we write as the same single texts and bytes.
  QSettings plain(path, QSettings::IniFormat);
  EXPECT_EQ(plain.value("SETTINGS/TEXT2").toString(), "WIDE1-1,WIDE2-2");
  EXPECT_EQ(plain.value("SETTINGS/TEXT3").toString(), "Digi, gateway");
  EXPECT_EQ(plain.value("SETTINGS/TEXT6").toString(), "@at sign");
  EXPECT_EQ(plain.value("SETTINGS/BIN3").toByteArray(),
            QByteArray(reinterpret_cast<const char*>(all.data()), 256));
}

TEST_F(IniSettingsStoreTest, HandWrittenValuesReadAsTheirLiteralText) {
  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path,
            "; written by hand\r\n"
            "[SETTINGS]\r\n"
            "VIAPATH0=WIDE1-1,WIDE2-2\r\n"
            "POSTEXT0=Digi, gateway\n"
            "  MYCALL0 =  N0CALL-10  \n"
            "BTEXT0=Net tonight \"8pm\"; all welcome\n"
            "BTEXT1=;OBJECT *111111z\n"
            "# BTEXT2=commented out\n"
            "POSTEXT1=UTF-8 degree \xC2\xB0\n"
            "POSTEXT2=Latin-1 degree \xB0\n"
            "ALIAS0-0=first\n"
            "ALIAS0-0=second\n"
            "[OTHER]\n"
            "MYCALL1=not ours\n");
  const IniSettingsStore store(path);
  struct Case {
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"VIAPATH0", "WIDE1-1,WIDE2-2"},
      {"POSTEXT0", "Digi, gateway"},
      {"MYCALL0", "N0CALL-10"},
      {"BTEXT0", "Net tonight \"8pm\"; all welcome"},
      {"BTEXT1", ";OBJECT *111111z"},
      {"BTEXT2", "<default>"},
      {"POSTEXT1", "UTF-8 degree \xB0"},
      {"POSTEXT2", "Latin-1 degree \xB0"},
      {"ALIAS0-0", "second"},
      {"MYCALL1", "<default>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.GetProfileString(kS, c.key, "<default>"), c.expected) << c.key;
  }
}

TEST_F(IniSettingsStoreTest, AnIntegerThatCannotBeReadGivesTheDefault) {
  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path,
            "[SETTINGS]\n"
            "A=12abc\nB=\nC=abc\nD=99999999999\nE= 42 \nF=-7\nG=0x10\nH=\"15\"\n");
  const IniSettingsStore store(path);
  struct Case {
    const char* key;
    int expected;
  };
  const Case cases[] = {{"A", 99}, {"B", 99}, {"C", 99}, {"D", 99},      {"E", 42},
                        {"F", -7}, {"G", 99}, {"H", 15}, {"MISSING", 99}};
  for (const Case& c : cases) EXPECT_EQ(store.GetProfileInt(kS, c.key, 99), c.expected) << c.key;
  EXPECT_EQ(store.GetProfileBinary(kS, "A"), std::nullopt);
}

TEST_F(IniSettingsStoreTest, ReadingNeverCreatesOrChangesTheFile) {
  const QString missing = PathOf("none/Kelvarin.conf");
  const IniSettingsStore empty(missing);
  EXPECT_EQ(empty.GetProfileInt(kS, "BTIME0", 30), 30);
  EXPECT_EQ(empty.GetProfileString(kS, "MYCALL0", "NOCALL"), "NOCALL");
  EXPECT_EQ(empty.GetProfileBinary(kS, "MONITORTEXTFONT"), std::nullopt);
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_FALSE(QFileInfo::exists(PathOf("none")));

  const QString path = PathOf("Kelvarin.conf");
  const std::string text = "[SETTINGS]\nBTIME0=10\n";
  WriteFile(path, text);
  const IniSettingsStore store(path);
  EXPECT_EQ(store.GetProfileInt(kS, "BTIME0", 30), 10);
  EXPECT_EQ(store.GetProfileInt(kS, "POSEVERY0", 30), 30);
  EXPECT_EQ(ReadFile(path), text);
}

TEST_F(IniSettingsStoreTest, AFileThatCannotBeWrittenFailsTheWriteAndChangesNothing) {
  // Permission bits do not stop root, so the paths are made impossible.
  WriteFile(PathOf("plainfile"), "not a folder");
  IniSettingsStore underFile(PathOf("plainfile/Kelvarin.conf"));
  EXPECT_FALSE(underFile.WriteProfileString(kS, "MYCALL0", "N0CALL"));
  EXPECT_FALSE(underFile.WriteProfileInt(kS, "BTIME0", 5));
  EXPECT_EQ(underFile.GetProfileString(kS, "MYCALL0", "NOCALL"), "NOCALL");
  EXPECT_EQ(underFile.GetProfileInt(kS, "BTIME0", 30), 30);

  const QString path = PathOf("Kelvarin.conf");
  IniSettingsStore store(path);
  ASSERT_TRUE(store.WriteProfileInt(kS, "BTIME0", 10));
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkdir(path));  // the file's name is now taken by a folder
  EXPECT_FALSE(store.WriteProfileInt(kS, "BTIME0", 20));
  EXPECT_FALSE(store.WriteProfileBinary(kS, "XPATHS_RP0-0", std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(store.GetProfileInt(kS, "BTIME0", 30), 10);
  EXPECT_EQ(store.GetProfileBinary(kS, "XPATHS_RP0-0"), std::nullopt);
}

TEST_F(IniSettingsStoreTest, WritesKeepOtherSectionsAndCommentsAsTheyWere) {
  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path,
            "[General]\n"
            "version=3\n"
            "\n"
            "; station settings\n"
            "[SETTINGS]\n"
            "MYCALL0=N0CALL\n"
            "\n"
            "; layout, kept by the window\n"
            "[MainWindow]\n"
            "state=@ByteArray(\\0\\0\\0\\xff)\n"
            "size=@Size(640 480)\n");
  IniSettingsStore store(path);
  ASSERT_TRUE(store.WriteProfileString(kS, "MYCALL0", "N0CALL-10"));
  ASSERT_TRUE(store.WriteProfileString(kS, "VIAPATH0", "WIDE1-1,WIDE2-2"));
  EXPECT_EQ(ReadFile(path),
            "[General]\n"
            "version=3\n"
            "\n"
            "; station settings\n"
            "[SETTINGS]\n"
            "MYCALL0=N0CALL-10\n"
            "VIAPATH0=\"WIDE1-1,WIDE2-2\"\n"
            "\n"
            "; layout, kept by the window\n"
            "[MainWindow]\n"
            "state=@ByteArray(\\0\\0\\0\\xff)\n"
            "size=@Size(640 480)\n");

  // A file without the section gets it at the end.
  const QString other = PathOf("other.conf");
  WriteFile(other, "[MainWindow]\nstate=1");
  IniSettingsStore second(other);
  ASSERT_TRUE(second.WriteProfileInt(kS, "Port", 8000));
  EXPECT_EQ(ReadFile(other), "[MainWindow]\nstate=1\n\n[SETTINGS]\nPort=8000\n");
}

// The window keeps its layout in the same file through QSettings with our
// format; neither side may spoil the other's values.
TEST_F(IniSettingsStoreTest, QSettingsWithOurFormatSharesTheFile) {
  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path,
            "[SETTINGS]\n"
            "VIAPATH0=WIDE1-1,WIDE2-2\n"
            "POSTEXT0=Digi, gateway\n");
  IniSettingsStore store(path);
  ASSERT_TRUE(store.WriteProfileBinary(kS, "MONITORTEXTFONT", std::vector<std::uint8_t>{0, 0xFF}));
  ASSERT_TRUE(store.WriteProfileString(kS, "BTEXT0", "@home \xB0"));
  const QByteArray state("\x00\x01\xFF,=;", 6);
  {
    QSettings layout(path, KelvarinSettingsFormat());
    EXPECT_EQ(layout.value("SETTINGS/VIAPATH0").toString(), "WIDE1-1,WIDE2-2");
    EXPECT_EQ(layout.value("SETTINGS/BTEXT0").toString(), QString::fromLatin1("@home \xB0"));
    layout.setValue("MainWindow/state", state);
    layout.setValue("MainWindow/size", QSize(640, 480));
    layout.setValue("MainWindow/toolbars", QStringList{"Main", "Ports, all"});
    layout.setValue("splash", true);
    layout.sync();
    ASSERT_EQ(layout.status(), QSettings::NoError);
  }
  const IniSettingsStore reader(path);
  EXPECT_EQ(reader.GetProfileString(kS, "VIAPATH0", ""), "WIDE1-1,WIDE2-2");
  EXPECT_EQ(reader.GetProfileString(kS, "POSTEXT0", ""), "Digi, gateway");
  EXPECT_EQ(reader.GetProfileString(kS, "BTEXT0", ""), "@home \xB0");
  EXPECT_EQ(reader.GetProfileBinary(kS, "MONITORTEXTFONT"), (std::vector<std::uint8_t>{0, 0xFF}));

  ASSERT_TRUE(store.WriteProfileInt(kS, "Port", 8001));
  QSettings layout(path, KelvarinSettingsFormat());
  EXPECT_EQ(layout.value("MainWindow/state").toByteArray(), state);
  EXPECT_EQ(layout.value("MainWindow/size").toSize(), QSize(640, 480));
  EXPECT_EQ(layout.value("MainWindow/toolbars").toStringList(),
            (QStringList{"Main", "Ports, all"}));
  EXPECT_EQ(layout.value("splash").toBool(), true);
}

// Another instance's writes show once the settings are read again (a
// reload, or a write of one's own), never halfway through.
TEST_F(IniSettingsStoreTest, AStoreSeesWhatAnotherInstanceWroteAtItsNextReload) {
  const QString path = PathOf("Kelvarin.conf");
  IniSettingsStore first(path);
  IniSettingsStore second(path);
  ASSERT_TRUE(first.WriteProfileString(kS, "MYCALL0", "N0CALL"));
  EXPECT_EQ(second.GetProfileString(kS, "MYCALL0", ""), "");
  EXPECT_EQ(second.Reload(), std::nullopt);
  EXPECT_EQ(second.GetProfileString(kS, "MYCALL0", ""), "N0CALL");
  ASSERT_TRUE(second.WriteProfileString(kS, "MYCALL0", "N0CALL-1"));
  ASSERT_TRUE(second.WriteProfileString(kS, "MYCALL1", "N0CALL-2"));
  EXPECT_EQ(first.Reload(), std::nullopt);
  EXPECT_EQ(first.GetProfileString(kS, "MYCALL0", ""), "N0CALL-1");
  // A write starts from the file as it is, so the other instance's key stays.
  ASSERT_TRUE(first.WriteProfileString(kS, "MYCALL2", "N0CALL-3"));
  EXPECT_EQ(second.Reload(), std::nullopt);
  EXPECT_EQ(second.GetProfileString(kS, "MYCALL1", ""), "N0CALL-2");
  EXPECT_EQ(second.GetProfileString(kS, "MYCALL2", ""), "N0CALL-3");
}

TEST_F(IniSettingsStoreTest, TwoProcessesWritingTheSameFileLoseNothing) {
  const QString path = PathOf("Kelvarin.conf");
  constexpr int kWrites = 40;
  auto writeKeys = [&](const char* prefix) {
    IniSettingsStore store(path);
    bool ok = true;
    for (int i = 0; i < kWrites; ++i) {
      ok = store.WriteProfileString(kS, prefix + std::to_string(i),
                                    "Digi, gateway " + std::to_string(i)) &&
           ok;
      ok = store.WriteProfileInt(kS, "SHARED", i) && ok;
    }
    return ok;
  };
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(writeKeys("CHILD") ? 0 : 1);
  EXPECT_TRUE(writeKeys("PARENT"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const IniSettingsStore reader(path);
  for (int i = 0; i < kWrites; ++i) {
    const std::string expected = "Digi, gateway " + std::to_string(i);
    EXPECT_EQ(reader.GetProfileString(kS, "CHILD" + std::to_string(i), ""), expected);
    EXPECT_EQ(reader.GetProfileString(kS, "PARENT" + std::to_string(i), ""), expected);
  }
  EXPECT_EQ(reader.GetProfileInt(kS, "SHARED", -1), kWrites - 1);
  EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

// A settings file the size of a real one: the call is the last key, so a
// file cut short anywhere loses it.
std::string FullSettings(std::string_view call) {
  std::string text = "[SETTINGS]\n";
  for (int i = 0; i < 100; ++i)
    text += "BTEXT" + std::to_string(i) + "=beacon text " + std::to_string(i) + " of a station\n";
  text += "MYCALL0=" + std::string(call) + "\n";
  return text;
}

// The disk fills (or the file size limit is reached) during a save: the old
// file stays whole, the write says it failed, and the reason is kept.
TEST_F(IniSettingsStoreTest, AWriteThatCannotCompleteLeavesTheOldFileWhole) {
  // A file size limit, in a child process so the limit stays there.
  {
    const QString path = PathOf("limited.conf");
    const std::string before = FullSettings("N0CALL-10");
    WriteFile(path, before);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlim_t size = before.size() + 4;  // the new file will not fit
      const rlimit limit{size, size};
      setrlimit(RLIMIT_FSIZE, &limit);
      IniSettingsStore store(path);
      const bool written = store.WriteProfileString(kS, "BTEXT100", "one more");
      _exit(!written && store.lastWriteError().find("too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left";
  }
  // A real full disk: a small tmpfs, where mounting one is allowed.
  const QString mountPoint = PathOf("small");
  ASSERT_TRUE(QDir().mkdir(mountPoint));
  if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=8k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  const QString path = mountPoint + "/Kelvarin.conf";
  const std::string before = FullSettings("N0CALL-10");
  WriteFile(path, before);
  {
    IniSettingsStore store(path);
    std::string failure;
    store.SetWriteFailureHandler([&](const std::string& text) { failure = text; });
    EXPECT_FALSE(store.WriteProfileString(kS, "MYCALL0", "N0CALL-11"));
    EXPECT_NE(failure.find("No space left on device"), std::string::npos) << failure;
    EXPECT_EQ(store.GetProfileString(kS, "MYCALL0", ""), "N0CALL-10");
  }
  EXPECT_EQ(ReadFile(path), before);
  // The window layout goes through QSettings with our format: the same.
  {
    QSettings layout(path, KelvarinSettingsFormat());
    layout.setValue("MainWindow/state", QByteArray(2000, 'x'));
    layout.sync();
    EXPECT_NE(layout.status(), QSettings::NoError);
  }
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files).size(), 1) << "a temporary file was left";
  ::umount(QFile::encodeName(mountPoint).constData());
}

// New files hold the APRS-IS passcode: readable by their owner only. An
// existing file keeps its permissions (and, for root, its owner).
TEST_F(IniSettingsStoreTest, WritesKeepTheFilesOwnerAndPermissions) {
  const QString fresh = PathOf("new/Kelvarin.conf");
  IniSettingsStore store(fresh);
  ASSERT_TRUE(store.WriteProfileString(kS, "APRSRVPASSWORD", "12345"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path, "[SETTINGS]\nBTIME0=10\n");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
  IniSettingsStore existing(path);
  ASSERT_TRUE(existing.WriteProfileInt(kS, "BTIME0", 20));
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
  }
  EXPECT_EQ(ReadFile(path), "[SETTINGS]\nBTIME0=20\n");
}

// An editor rewrites the file in place (truncate, then write it in pieces)
// while the program reloads again and again: every reload sees the whole
// old file or the whole new one, never an empty or half-written one.
TEST_F(IniSettingsStoreTest, AnInPlaceRewriteRacingReloadsIsNeverSeenHalfDone) {
  const QString path = PathOf("Kelvarin.conf");
  const std::string text = FullSettings("N0CALL-10");
  WriteFile(path, text);
  IniSettingsStore store(path);
  ASSERT_EQ(store.GetProfileString(kS, "MYCALL0", ""), "N0CALL-10");

  std::atomic<bool> stop{false};
  std::thread editor([&] {
    const std::string name = QFile::encodeName(path).toStdString();
    while (!stop) {
      const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC);
      if (fd < 0) continue;
      const std::size_t half = text.size() / 2;
      ::usleep(500);
      [[maybe_unused]] ssize_t n = ::write(fd, text.data(), half);
      ::usleep(2000);
      n = ::write(fd, text.data() + half, text.size() - half);
      ::close(fd);
      ::usleep(100000);  // a save every tenth of a second: busier than any editor
    }
  });
  int wrong = 0;
  for (int i = 0; i < 60; ++i) {
    store.Reload();
    ::usleep(7000);
    if (store.GetProfileString(kS, "MYCALL0", "NOCALL") != "N0CALL-10") ++wrong;
    if (store.GetProfileString(kS, "BTEXT0", "") != "beacon text 0 of a station") ++wrong;
  }
  stop = true;
  editor.join();
  EXPECT_EQ(wrong, 0);
}

// A reload that finds nothing usable keeps the settings in force and says why.
TEST_F(IniSettingsStoreTest, AReloadOfAnUnusableFileKeepsTheValuesInForce) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"emptied", [&](const QString& p) { WriteFile(p, ""); }, "no [SETTINGS] group"},
      {"garbage", [&](const QString& p) { WriteFile(p, std::string_view("\0\xff[[=\n", 7)); },
       "not a settings file"},
      {"deleted", [](const QString& p) { QFile::remove(p); }, "missing"},
      {"a folder",
       [](const QString& p) {
         QFile::remove(p);
         QDir().mkdir(p);
       },
       "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("Kelvarin.conf");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("[SETTINGS]\nMYCALL0=N0CALL-10\n");
    }
    IniSettingsStore store(path);
    c.spoil(path);
    const auto problem = store.Reload();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    EXPECT_NE(problem->find(QFile::encodeName(path).toStdString()), std::string::npos);
    EXPECT_EQ(store.GetProfileString(kS, "MYCALL0", ""), "N0CALL-10");
  }
}

// Reads come from memory: a changed file is not seen until a reload.
TEST_F(IniSettingsStoreTest, ReadsDoNotTouchTheFileBetweenReloads) {
  const QString path = PathOf("Kelvarin.conf");
  WriteFile(path, "[SETTINGS]\nBTIME0=10\n");
  IniSettingsStore store(path);
  WriteFile(path, "[SETTINGS]\nBTIME0=20\n");
  EXPECT_EQ(store.GetProfileInt(kS, "BTIME0", 30), 10);
  EXPECT_EQ(store.Reload(), std::nullopt);
  EXPECT_EQ(store.GetProfileInt(kS, "BTIME0", 30), 20);
}

// A file that exists but cannot be read is no first run: the store says so,
// and a missing file is one.
TEST_F(IniSettingsStoreTest, AFileThatExistsButCannotBeReadIsAProblemAtStart) {
  IniSettingsStore firstRun(PathOf("missing.conf"));
  EXPECT_EQ(firstRun.loadProblem(), std::nullopt);
  EXPECT_EQ(firstRun.Reload(), std::nullopt);  // still a first run: nothing to say
  ASSERT_TRUE(QDir().mkdir(PathOf("folder.conf")));
  EXPECT_TRUE(IniSettingsStore(PathOf("folder.conf")).loadProblem().has_value());
}

TEST(DefaultSettingsPath, FollowsXdgConfigHome) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/tmp/kelvarin-config");
  EXPECT_EQ(DefaultSettingsPath(), "/tmp/kelvarin-config/Brevasoft/Kelvarin.conf");
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), QDir::homePath() + "/.config/Brevasoft/Kelvarin.conf");
  if (!saved.isNull()) qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace kelvarin
