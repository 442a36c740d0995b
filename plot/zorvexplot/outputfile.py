# SPDX-License-Identifier: MIT
"""Writing a picture or page whole or not at all."""

import os
import stat
import tempfile

from .inputfile import EXIT_FILE_ERROR, PlotError, UsageError


def output_format(path, formats):
    """The format named by the output's extension ('png', 'svg', 'html'), one of formats."""
    extension = os.path.splitext(path)[1].lower().lstrip('.')
    if extension not in formats:
        wanted = ' or '.join('.' + f for f in formats)
        raise UsageError(f'{path}: the output must end in {wanted}')
    return extension


def _new_file_mode():
    """What open() would give a new file: read and write for all, less the umask."""
    umask = os.umask(0o022)
    os.umask(umask)
    return 0o666 & ~umask


def write_output(path, data):
    """Writes the bytes to path through a hidden temporary beside it, renamed over it once
    complete, so that a failure leaves the old file as it was. A symbolic link is followed; a
    character device or FIFO is written directly; a folder is refused."""
    target = os.path.realpath(path)
    try:
        mode = os.stat(target).st_mode
    except FileNotFoundError:
        mode = None
    except OSError as e:
        raise PlotError(f'cannot write {path}: {e.strerror}', EXIT_FILE_ERROR) from e
    try:
        if mode is not None and (stat.S_ISCHR(mode) or stat.S_ISFIFO(mode)):
            with open(target, 'wb') as f:
                f.write(data)
            return
        if mode is not None and not stat.S_ISREG(mode):
            raise PlotError(f'cannot write {path}: it is not a regular file', EXIT_FILE_ERROR)
        folder, name = os.path.split(target)
        handle, temporary = tempfile.mkstemp(prefix=f'.{name}.', dir=folder or '.')
        try:
            with os.fdopen(handle, 'wb') as f:
                f.write(data)
            os.chmod(temporary, _new_file_mode() if mode is None else stat.S_IMODE(mode))
            os.replace(temporary, target)
        except BaseException:
            os.unlink(temporary)
            raise
    except OSError as e:
        raise PlotError(f'cannot write {path}: {e.strerror}', EXIT_FILE_ERROR) from e
