# Thin wrapper over the two scripts the README gives.
.PHONY: run test sanitize bench clean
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
clean:
	rm -rf build build-sanitize
