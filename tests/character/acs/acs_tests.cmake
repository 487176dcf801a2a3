# The character file tests: plain GoogleTest, no Qt, shared by the normal build and
# the sanitizer build (scripts/test-asan.sh).
set(ACS_TEST_DIR ${PROJECT_SOURCE_DIR}/tests/character/acs)
set(ACS_TEST_SOURCES
  ${ACS_TEST_DIR}/acs_test_character.h ${ACS_TEST_DIR}/acs_test_character.cpp
  ${ACS_TEST_DIR}/acs_fixtures.h
  ${ACS_TEST_DIR}/acs_compression_test.cpp
  ${ACS_TEST_DIR}/acs_reader_test.cpp
  ${ACS_TEST_DIR}/acs_render_test.cpp
  ${ACS_TEST_DIR}/acs_sound_test.cpp
  ${ACS_TEST_DIR}/acs_writer_test.cpp)
