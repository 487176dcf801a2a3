# SQLCipher shares its symbol names with the system SQLite. Linked statically and with its
# symbols kept out of our exports, nothing else in the process (a Qt SQL plugin, a desktop
# plugin) can bind to it or make us bind to plain SQLite and write an unencrypted database.
find_package(Threads REQUIRED)
pkg_check_modules(SQLCIPHER_PC REQUIRED sqlcipher)
find_library(SQLCIPHER_STATIC NAMES libsqlcipher.a REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(sqlcipher_static INTERFACE)
target_include_directories(sqlcipher_static INTERFACE ${SQLCIPHER_PC_INCLUDE_DIRS})
target_compile_definitions(sqlcipher_static INTERFACE SQLITE_HAS_CODEC)
target_link_libraries(sqlcipher_static INTERFACE ${SQLCIPHER_STATIC} OpenSSL::Crypto ${CMAKE_DL_LIBS} m Threads::Threads)
target_link_options(sqlcipher_static INTERFACE "LINKER:--exclude-libs,ALL")
