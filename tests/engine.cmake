target_sources(fakes PRIVATE fakes/fake_shell.cpp)
rirovero_test(engine_tests
  engine/file_placement_test.cpp
  engine/finish_install_test.cpp
  engine/install_run_test.cpp
  engine/run_helpers_test.cpp
  engine/shortcuts_test.cpp
  engine/uninstall_log_test.cpp
)
target_link_libraries(engine_tests PRIVATE engine shell fakes)
