# A message received by smtpserver.py read back with Python's email package, as JSON: its
# headers (decoded), the text of its plain-text part and, for each attachment, its file
# name, type and MD5, and the names of its plain "name" and "filename" parameters as a mail
# program that knows only encoded words (RFC 2047) reads them.
import hashlib
import json
import re
import sys
from email import message_from_bytes, policy
from email.header import decode_header, make_header


def older_reader(header, key):
    """The quoted value of the parameter `key` (not `key*`), encoded words decoded."""
    m = re.search(r'(?:^|;)\s*' + key + r'="([^"]*)"', re.sub(r'\r?\n[ \t]', ' ', str(header or '')))
    return str(make_header(decode_header(m.group(1)))) if m else None


with open(sys.argv[1], 'rb') as f:
    msg = message_from_bytes(f.read(), policy=policy.default)
out = {'headers': {k: str(v) for k, v in msg.items()}, 'body': None, 'attachments': [],
       'defects': len(msg.defects)}
for part in msg.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == 'attachment':
        data = part.get_payload(decode=True)
        raw = {k.lower(): v for k, v in part.raw_items()}
        out['attachments'].append({'filename': part.get_filename(), 'type': part.get_content_type(),
                                   'md5': hashlib.md5(data).hexdigest(),
                                   'name2047': older_reader(raw.get('content-type'), 'name'),
                                   'filename2047': older_reader(raw.get('content-disposition'), 'filename')})
    elif part.get_content_type() == 'text/plain' and out['body'] is None:
        out['body'] = part.get_payload(decode=True).decode(part.get_content_charset() or 'utf-8')
        out['charset'] = part.get_content_charset()
        out['encoding'] = part.get('Content-Transfer-Encoding')
json.dump(out, sys.stdout, ensure_ascii=False)
