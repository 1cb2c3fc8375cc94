#!/usr/bin/env python3
"""Checks the manual against the program and its own source.

  example  runs zentor on the manual's worked example and checks that the
           manual's column table names the columns of the header the program
           writes, that its example report is the program's report (but for
           the time column), that the worked example's sums add up, and that
           the coefficients it quotes are those of the report
  current  converts res/manual.md with pandoc and compares the result with
           the kept res/manual.rtf, which the program carries

Usage: manual_test.py example ZENTOR MANUAL.md
       manual_test.py current MANUAL.md MANUAL.rtf
"""
import os
import re
import subprocess
import sys
import tempfile

# The worked example's files, as the manual describes them.
SOURCE = b"Every file is cut into windows of n bytes, one at every offset.\n"
TARGETS = {
    "copy.txt": SOURCE,
    "half.txt": SOURCE[:32] + b"ZYXWVUTSRQPONMLKJIHGFEDCBA987654",
    "other.txt": b"A different text: no run of sixteen bytes is shared with source\n",
}
TIME_COLUMN = 4


def section(lines, title):
    """The lines of a section, from its heading to the next one."""
    start = lines.index(title)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("#")),
               len(lines))
    return lines[start + 1:end]


def column_table(report_section):
    """The first cells of the column table, without their backticks."""
    header = report_section.index("| Column | Meaning |")
    names = []
    for line in report_section[header + 2:]:
        if not line.startswith("|"):
            break
        names.append(line.split("|")[1].strip().strip("`"))
    return names


def example_block(example_section):
    """The indented report block of the example section."""
    block = [line[4:] for line in example_section if line.startswith("    ")]
    return block


def without_time(line):
    fields = line.split("\t")
    if len(fields) == 10 and fields[0] != "File":
        fields[TIME_COLUMN] = "-"
    return fields


def run_example(zentor):
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "targets"))
        with open(os.path.join(folder, "source.txt"), "wb") as out:
            out.write(SOURCE)
        for name, data in TARGETS.items():
            with open(os.path.join(folder, "targets", name), "wb") as out:
                out.write(data)
        subprocess.run([zentor, "--window", "16", "--output", "report.txt", "source.txt",
                        "targets"], cwd=folder, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "report.txt"), encoding="ascii") as report:
            return report.read().splitlines()


def check_example(zentor, manual_path):
    lines = open(manual_path, encoding="utf-8").read().splitlines()
    report = run_example(zentor)
    failures = []
    columns = column_table(section(lines, "# The report"))
    if columns != report[8].split("\t"):
        failures.append(f"manual columns {columns} != program header {report[8].split()}")
    block = example_block(section(lines, "## An example"))
    if [without_time(line) for line in block] != [without_time(line) for line in report]:
        failures.append("the example report differs from the program's:\n" +
                        "\n".join(block) + "\n--- program:\n" + "\n".join(report))
    worked = "\n".join(section(lines, "## A worked example"))
    for numerator, denominator, value in re.findall(r"(\d+) / (\d+) =\s+(\d\.\d{4})", worked):
        if f"{int(numerator) / int(denominator):.4f}" != value:
            failures.append(f"{numerator} / {denominator} is not {value}")
    rows = {fields[0]: fields for fields in (line.split("\t") for line in report[9:])}
    for name in ("half.txt", "other.txt"):
        for column, label in ((2, "cc"), (3, "cc_quick")):
            value = rows[name][column]
            if value != "0.0000" and value not in worked:
                failures.append(f"the worked example does not quote {label} {value} of {name}")
    return failures


def check_current(manual_md, manual_rtf):
    # The pictures are found next to the manual's source.
    made = subprocess.run(["pandoc", "-s", "-f", "markdown", "-t", "rtf", "--resource-path",
                           os.path.dirname(manual_md), manual_md],
                          check=True, capture_output=True).stdout
    if made != open(manual_rtf, "rb").read():
        return [f"{manual_rtf} is not what pandoc makes of {manual_md}; run "
                f"pandoc -s -f markdown -t rtf --resource-path=res res/manual.md "
                f"-o res/manual.rtf"]
    return []


def main():
    mode = sys.argv[1]
    failures = (check_example(sys.argv[2], sys.argv[3]) if mode == "example" else
                check_current(sys.argv[2], sys.argv[3]))
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
