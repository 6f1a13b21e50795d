"""The rows of a built MSI's tables, read with msitools."""
import subprocess


def table(msi, name):
    """The rows of one table, as dictionaries by column (none when the table does not exist)."""
    done = subprocess.run(["msiinfo", "export", msi, name], capture_output=True, text=True)
    if done.returncode != 0:
        return []
    lines = done.stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]
