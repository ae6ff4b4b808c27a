// The window tests need one QApplication for the whole run. It is made when the tests start, not
// when they are listed, so listing them needs no display.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  QtEnvironment(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

  void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
  void TearDown() override { m_application.reset(); }

 private:
  int m_argc;
  char** m_argv;
  std::unique_ptr<QApplication> m_application;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new QtEnvironment(argc, argv));
  return RUN_ALL_TESTS();
}
