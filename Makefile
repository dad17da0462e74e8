# Thin wrapper over the two scripts the README gives, and the install and
# package steps. PREFIX and DESTDIR work as usual:
#   make install PREFIX=$HOME/.local      make install DESTDIR=/tmp/stage
# `make uninstall` (with the same DESTDIR) removes what the last install
# from the build put there, as build/install_manifest.txt lists it.
.PHONY: run test sanitize bench install uninstall package clean
PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package

run:
	bash scripts/run.sh
test:
	bash scripts/test.sh
# Developer checks: `make format` lays out every C++ source of the tree with
# clang-format (.clang-format); `make tidy` runs clang-tidy (.clang-tidy) over
# the sources in build/compile_commands.json and fails on its errors (CI runs
# it too). Both need the Debian packages clang-format and clang-tidy.
.PHONY: format tidy
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
tidy:
	bash scripts/tidy.sh
sanitize:
	VARNEL_SANITIZE=1 bash scripts/test.sh
bench:
	VARNEL_BENCH=ON bash scripts/build.sh && bash bench/run.sh
# The program alone is built and installed, stripped.
install:
	bash scripts/setup.sh run
	bash scripts/build.sh varnel varnel_man varnel_completions varnel_changelog
	cmake --install $${VARNEL_BUILD_DIR:-build} --prefix "$(PREFIX)" --strip
uninstall:
	cmake --build $${VARNEL_BUILD_DIR:-build} --target uninstall
# The .deb: a Release build of the program alone, into $(PACKAGE_BUILD)/,
# with Debian's hardening flags (stack protector, fortified calls, full RELRO).
package:
	bash scripts/setup.sh package
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF \
	    -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS" >/dev/null
	cmake --build $(PACKAGE_BUILD) -j "$$(nproc)"
	cd $(PACKAGE_BUILD) && cpack -G DEB
clean:
	rm -rf build build-sanitize $(PACKAGE_BUILD)
