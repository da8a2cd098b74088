"""A loopback SMTP server for the mail tests.

Every accepted message is written to the folder given as first argument: <n>.eml (as received),
<n>.json (the envelope and the headers and parts as Python's own MIME parser reads them, the
date as ISO text) and <n>-<k>.bin (the decoded payload of part k, named in the part's "file"). The recipient given as second argument is refused
with 550. Prints "PORT <number>" once it listens; stops when its standard input closes.
"""
import email
import email.policy
import json
import pathlib
import socket
import sys

from aiosmtpd.controller import Controller


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def mailbox(header):
    if header is None:
        return None
    return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]


class Sink:
    def __init__(self, folder, refused):
        self.folder = pathlib.Path(folder)
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.refused:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = self.folder / str(self.count)
        stem.with_suffix(".eml").write_bytes(envelope.original_content)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        parts = []
        defects = [str(d) for d in message.defects]
        for index, part in enumerate(message.iter_parts() if message.is_multipart() else []):
            defects += [str(d) for d in part.defects]
            payload_file = f"{self.count}-{index}.bin"
            (self.folder / payload_file).write_bytes(part.get_payload(decode=True))
            parts.append({"type": part.get_content_type(), "filename": part.get_filename(),
                          "disposition": part.get_content_disposition(), "file": payload_file})
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": mailbox(message["From"]),
            "to": mailbox(message["To"]),
            "cc": mailbox(message["Cc"]),
            "subject": str(message["Subject"]),
            "date": message["Date"].datetime.isoformat() if message["Date"] else None,
            "message_id": str(message["Message-ID"]),
            "type": message.get_content_type(),
            "parts": parts,
            "defects": defects,
        }
        stem.with_suffix(".json").write_text(json.dumps(record, ensure_ascii=False), encoding="utf-8")
        return "250 Message accepted"


def main():
    port = free_port()
    controller = Controller(Sink(sys.argv[1], sys.argv[2]), hostname="127.0.0.1", port=port)
    controller.start()
    print(f"PORT {port}", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
